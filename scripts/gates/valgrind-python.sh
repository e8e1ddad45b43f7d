#!/usr/bin/env bash
# Every function of _zelmo, its error paths and the companion vector, then
# every function of _zelmo_toolkit, under valgrind: no memory error, no
# definitely lost block, nothing on stdout.
#
#   scripts/gates/valgrind-python.sh [VENV_BIN...]
#
# Once for each venv given (./run gives the oldest and the newest Python),
# each in its own build folder, build-valgrind-py-3.10 and so on. It runs
# scripts/gates/exercise_zelmo.py and exercise_toolkit.py against the
# modules built as in the normal optimised build, the ones users get. The
# interpreter's own small-object allocator hands out memory valgrind cannot
# follow, so PYTHONMALLOC=malloc sends every object through malloc, where a
# leaked or overrun one shows.
# Anything CPython itself keeps is suppressed in cpython.supp beside this
# file, and what it keeps from some version on in cpython-VERSION.supp (read
# for that version and later ones), each entry with its reason.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

build_type=RelWithDebInfo
command -v valgrind >/dev/null || die "valgrind is not on PATH (Debian: apt-get install valgrind)"

# exercise_under_valgrind PYTHON
exercise_under_valgrind() {
  local python="$1" version dir supp status=0
  version="$(python_version "$python")"
  dir="build-valgrind-py-$version"
  say "configuring $dir (Python $version)"
  configure "$dir" -DZELMO_BUILD_PYTHON=ON -DPython_EXECUTABLE="$python"
  say "building"
  build "$dir" zelmo_python_modules

  local suppressions=(--suppressions="$repo_root/scripts/gates/cpython.supp") since
  for supp in "$repo_root"/scripts/gates/cpython-3.*.supp; do
    since="$(basename "$supp" .supp)"
    since="${since#cpython-3.}"
    [ ! -f "$supp" ] || [ "$since" -gt "${version#3.}" ] || suppressions+=(--suppressions="$supp")
  done
  local script log out
  for script in exercise_zelmo exercise_toolkit; do
    log="$dir/valgrind-$script.log" out="$dir/$script.out"
    say "running $script.py under valgrind on $version"
    PYTHONPATH="$repo_root/$dir/binding" PYTHONMALLOC=malloc PYTHONDONTWRITEBYTECODE=1 \
      valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
      --show-leak-kinds=definite --num-callers=30 "${suppressions[@]}" --gen-suppressions=all \
      --log-file="$log" \
      "$python" "scripts/gates/$script.py" >"$out" || status=$?

    if [ "$status" -ne 0 ]; then
      # The first reports in full; the log has the rest and a suppression for
      # each, to copy into a .supp file only if the stack is CPython's alone.
      grep -v '^ *[{}]\|^   \(fun\|obj\|Memcheck\|<insert\|match-leak\)' "$log" | head -n 120 >&2
      die "valgrind or $script.py on $version failed (exit status $status; full log in $log)"
    fi
    if [ -s "$out" ]; then
      cat "$out" >&2
      die "$script.py on $version printed to stdout (SWIG's leak notice goes there)"
    fi
  done
}

for_each_python exercise_under_valgrind
passed
