#!/usr/bin/env bash
# ThreadSanitizer: concurrent first calls of apply_moves, then threads
# turning and rendering shared cubes. Any race report fails the gate.
#
#   scripts/gates/tsan.sh [VENV_BIN]
#
# Runs the C++ suite's move-table thread test and tests/fuzz's shared-cube
# program, both against the core built with -fsanitize=thread. The second is
# compiled here, against that same archive, because no CMake folder of the
# normal build includes tests/fuzz.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-tsan
say "configuring $dir (ZELMO_SANITIZE=thread)"
configure "$dir" -DZELMO_SANITIZE=thread -DZELMO_BUILD_TESTS=ON
say "building"
build "$dir" zelmo_move_table_threads_test zelmo_core

cxx="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")"
shared_cubes="$dir/shared_cubes_threads"
"$cxx" -std=c++20 -g -fsanitize=thread -fno-omit-frame-pointer -pthread \
  -Wall -Wextra -Wpedantic -I core tests/fuzz/shared_cubes_threads.cpp \
  "$dir/core/libzelmo.a" -o "$shared_cubes" || die "compiling $shared_cubes"

reports="$repo_root/$dir/sanitizer-reports"
fresh_report_dir "$reports"
export TSAN_OPTIONS="halt_on_error=1:log_path=$reports/tsan"

status=0
for program in "$dir/tests/cpp/zelmo_move_table_threads_test" "$shared_cubes"; do
  say "running $program"
  "$program" || { status=$?; say "$program exited with status $status"; }
done
fail_on_reports "$reports"
[ "$status" -eq 0 ] || die "a thread test failed"
passed
