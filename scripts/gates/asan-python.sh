#!/usr/bin/env bash
# The Python suite, then scripts/gates/exercise_toolkit.py, against the
# Python modules built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Any report fails the gate.
#
#   scripts/gates/asan-python.sh [VENV_BIN...]
#
# Once for each venv given (./run gives the oldest and the newest Python),
# each in its own build folder, build-asan-py-3.10 and so on.
#
# The interpreter itself is not instrumented, so the sanitizer runtimes are
# preloaded into it: an instrumented module loaded later by dlopen would find
# ASan not first in the library list and refuse to start. Leak detection is
# off, because the interpreter keeps much of what it allocates until exit and
# LSan would report all of it; leaks of ours are the valgrind-python gate's.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

# Optimised (with debug info), as ASan is meant to run: unoptimised, the
# solver's tests under ASan took two thirds of a three-minute suite.
build_type=RelWithDebInfo

runtimes=()
for lib in libasan.so libubsan.so; do
  # The unversioned name is the linker's symlink; the loader wants the file.
  path="$(readlink -f "$(g++ -print-file-name="$lib")")"
  [ -f "$path" ] || die "g++ has no $lib (Debian: apt-get install g++)"
  runtimes+=("$path")
done

# suite_under_asan PYTHON
suite_under_asan() {
  local python="$1" version dir reports status=0
  "$python" -c 'import pytest, hypothesis' 2>/dev/null ||
    die "$python has no pytest and hypothesis (pass a venv's bin folder)"
  version="$(python_version "$python")"
  dir="build-asan-py-$version"
  say "configuring $dir (ZELMO_SANITIZE=address, Python $version)"
  configure "$dir" -DZELMO_SANITIZE=address -DZELMO_BUILD_PYTHON=ON -DZELMO_BUILD_TESTS=ON \
    -DPython_EXECUTABLE="$python"
  say "building"
  build "$dir" zelmo_python_modules

  reports="$repo_root/$dir/sanitizer-reports"
  fresh_report_dir "$reports"
  say "running the Python tests on $version"
  # Everything below the interpreter inherits these, the suite's child
  # interpreters included, so a fault in a child lands in the report folder
  # even when its test only looks at the exit status.
  # PYTHONMALLOC=malloc takes objects out of pymalloc's arenas, where ASan
  # cannot see a use after free; a reference-counting slip of the binding then
  # shows as one.
  # GCC's UBSan runtime ignores log_path; a report stops the process
  # (-fno-sanitize-recover), which fails the test or the whole run.
  # ZELMO_SKIP_EXACT_TABLES=1 leaves out the tests that build the solver's
  # exact tables (half a minute each under ASan): asan-cpp builds and reads
  # them, and exercise_toolkit.py takes the cache's paths from Python.
  local sanitized=(env LD_PRELOAD="${runtimes[*]}" PYTHONMALLOC=malloc
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:log_path=$reports/asan"
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    PYTHONPATH="$repo_root/$dir/binding" PYTHONDONTWRITEBYTECODE=1
    ZELMO_SKIP_EXACT_TABLES=1)
  "${sanitized[@]}" "$python" -m pytest -q -p no:cacheprovider tests/python || status=$?
  fail_on_reports "$reports"
  [ "$status" -eq 0 ] || die "pytest on $version failed (exit status $status)"
  # Every toolkit function with its bad arguments, as valgrind-python runs it.
  say "running exercise_toolkit.py on $version"
  "${sanitized[@]}" "$python" scripts/gates/exercise_toolkit.py || status=$?
  fail_on_reports "$reports"
  [ "$status" -eq 0 ] || die "exercise_toolkit.py on $version failed (exit status $status)"
}

# One interpreter after the other: side by side on two cores, the suite's
# process pools and Dask cluster under ASan ran into their own timeouts.
for python in "${gate_pythons[@]}"; do suite_under_asan "$python"; done
passed
