#!/usr/bin/env bash
# The C++ test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# leak checking on. Any report fails the gate.
#
#   scripts/gates/asan-cpp.sh [VENV_BIN]
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-asan
say "configuring $dir (ZELMO_SANITIZE=address)"
configure "$dir" -DZELMO_SANITIZE=address -DZELMO_BUILD_TESTS=ON -DZELMO_BUILD_DEMO=ON
say "building"
build "$dir" all

reports="$repo_root/$dir/sanitizer-reports"
fresh_report_dir "$reports"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan"
# GCC's UBSan runtime ignores log_path; its reports go to the test's output
# and stop the process (-fno-sanitize-recover), which fails the test.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

say "running the C++ tests"
status=0
# Not ExactTables: unoptimised, its build of the exact tables takes minutes
# under ASan (optimised, the whole build here takes longer than that saves).
# The same code runs here in SolverSymmetricTable (the sweeps, on a small
# space) and DeceptiveTableFile (reading a table file, searching with it).
# Not Optimal either, for its phase-1 table: OptimalSmall runs the same tests
# on the small flip-slice table.
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E '^(ExactTables|Optimal)$' || status=$?
fail_on_reports "$reports"
[ "$status" -eq 0 ] || die "ctest failed"
passed
