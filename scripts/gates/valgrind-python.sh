#!/usr/bin/env bash
# Every function of _zelmo, its error paths and the companion vector, under
# valgrind: no memory error, no definitely lost block, nothing on stdout.
#
#   scripts/gates/valgrind-python.sh [VENV_BIN]
#
# Runs scripts/gates/exercise_zelmo.py against the modules of the normal
# optimised build, the ones users get. The interpreter's own small-object
# allocator hands out memory valgrind cannot follow, so PYTHONMALLOC=malloc
# sends every object through malloc, where a leaked or overrun one shows.
# Anything CPython itself keeps is suppressed in cpython.supp beside this
# file, each entry with its reason.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-valgrind-py
build_type=RelWithDebInfo
command -v valgrind >/dev/null || die "valgrind is not on PATH (Debian: apt-get install valgrind)"
python="$(command -v python || command -v python3.10 || true)"
[ -n "$python" ] || die "no python on PATH (pass the venv's bin folder)"
"$python" -c 'import sys; assert sys.version_info[:2] == (3, 10)' 2>/dev/null ||
  die "$python is not a Python 3.10 (pass the venv's bin folder)"

say "configuring $dir"
configure "$dir" -DZELMO_BUILD_PYTHON=ON -DPython_EXECUTABLE="$python"
say "building"
build "$dir" zelmo zelmo_strings

log="$dir/valgrind.log"
out="$dir/exercise.out"
say "running exercise_zelmo.py under valgrind"
status=0
PYTHONPATH="$repo_root/$dir/binding" PYTHONMALLOC=malloc PYTHONDONTWRITEBYTECODE=1 \
  valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --num-callers=30 \
  --suppressions="$repo_root/scripts/gates/cpython.supp" --gen-suppressions=all \
  --log-file="$log" \
  "$python" scripts/gates/exercise_zelmo.py >"$out" || status=$?

if [ "$status" -ne 0 ]; then
  # The first reports in full; the log has the rest and a suppression for
  # each, to copy into cpython.supp only if the stack is CPython's alone.
  grep -v '^ *[{}]\|^   \(fun\|obj\|Memcheck\|<insert\|match-leak\)' "$log" | head -n 120 >&2
  die "valgrind or exercise_zelmo.py failed (exit status $status; full log in $log)"
fi
if [ -s "$out" ]; then
  cat "$out" >&2
  die "exercise_zelmo.py printed to stdout (SWIG's leak notice goes there)"
fi
passed
