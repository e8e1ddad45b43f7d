#!/usr/bin/env bash
# ThreadSanitizer: concurrent first calls of apply_moves, then threads
# turning and rendering shared cubes; concurrent first calls of solve, which
# build the solver's tables; batch moves and steps (each row its own move)
# sharing rows among threads; threads
# sweeping a symmetric table (as the exact tables are built, on a small
# space); the first pattern searches of a process, from eight threads. Any
# race report fails the gate.
#
#   scripts/gates/tsan.sh [VENV_BIN]
#
# Runs the C++ suite's thread tests against the core and the toolkit built
# with -fsanitize=thread.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

# Optimised (with debug info), as TSan is meant to run: unoptimised, the
# solver's table builds took most of the gate.
build_type=RelWithDebInfo

dir=build-tsan
say "configuring $dir (ZELMO_SANITIZE=thread)"
configure "$dir" -DZELMO_SANITIZE=thread -DZELMO_BUILD_TESTS=ON
say "building"
build "$dir" zelmo_move_table_threads_test zelmo_solver_threads_test zelmo_toolkit_tests zelmo_optimal_test \
  zelmo_pattern_threads_test

reports="$repo_root/$dir/sanitizer-reports"
fresh_report_dir "$reports"
export TSAN_OPTIONS="halt_on_error=1:log_path=$reports/tsan"

status=0
"$dir/tests/cpp/zelmo_move_table_threads_test" || status=$?
"$dir/tests/cpp/zelmo_solver_threads_test" || status=$?
"$dir/tests/cpp/zelmo_pattern_threads_test" || status=$?
"$dir/tests/cpp/zelmo_toolkit_tests" --gtest_filter="ApplyBatch.*:StepBatch/*:SolverSymmetricTable.*" || status=$?
# Threaded optimal searches, on the small table.
ZELMO_OPTIMAL_TEST_TABLE=small "$dir/tests/cpp/zelmo_optimal_test" --gtest_filter="Optimal.Threads*:Optimal.Stopped*" || status=$?
fail_on_reports "$reports"
[ "$status" -eq 0 ] || die "the thread test failed with status $status"
passed
