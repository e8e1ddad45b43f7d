#!/usr/bin/env bash
# The Python suite against _zelmo and _zelmo_strings built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any report fails the gate.
#
#   scripts/gates/asan-python.sh [VENV_BIN]
#
# The interpreter itself is not instrumented, so the sanitizer runtimes are
# preloaded into it: an instrumented module loaded later by dlopen would find
# ASan not first in the library list and refuse to start. Leak detection is
# off, because the interpreter keeps much of what it allocates until exit and
# LSan would report all of it; leaks of ours are the valgrind-python gate's.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-asan-py
python="$(command -v python || command -v python3.10 || true)"
[ -n "$python" ] || die "no python on PATH (pass the venv's bin folder)"
"$python" -c 'import sys, pytest, hypothesis; assert sys.version_info[:2] == (3, 10)' 2>/dev/null ||
  die "$python is not a Python 3.10 with pytest and hypothesis (pass the venv's bin folder)"

runtimes=()
for lib in libasan.so libubsan.so; do
  # The unversioned name is the linker's symlink; the loader wants the file.
  path="$(readlink -f "$(g++ -print-file-name="$lib")")"
  [ -f "$path" ] || die "g++ has no $lib (Debian: apt-get install g++)"
  runtimes+=("$path")
done

say "configuring $dir (ZELMO_SANITIZE=address)"
configure "$dir" -DZELMO_SANITIZE=address -DZELMO_BUILD_PYTHON=ON -DZELMO_BUILD_TESTS=ON \
  -DPython_EXECUTABLE="$python"
say "building"
build "$dir" zelmo zelmo_strings

reports="$repo_root/$dir/sanitizer-reports"
fresh_report_dir "$reports"

# Everything below the interpreter inherits these, the suite's child
# interpreters included, so a fault in a child lands in the report folder
# even when its test only looks at the exit status.
export LD_PRELOAD="${runtimes[*]}"
# PYTHONMALLOC=malloc takes objects out of pymalloc's arenas, where ASan
# cannot see a use after free; a reference-counting slip of the binding then
# shows as one.
export PYTHONMALLOC=malloc
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:log_path=$reports/asan"
# GCC's UBSan runtime ignores log_path; a report stops the process
# (-fno-sanitize-recover), which fails the test or the whole run.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export PYTHONPATH="$repo_root/$dir/binding"
export PYTHONDONTWRITEBYTECODE=1

say "running the Python tests"
status=0
"$python" -m pytest -q -p no:cacheprovider tests/python || status=$?
fail_on_reports "$reports"
[ "$status" -eq 0 ] || die "pytest failed (exit status $status)"
passed
