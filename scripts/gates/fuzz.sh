#!/usr/bin/env bash
# libFuzzer on apply_moves, with ASan and UBSan, for a bounded time.
#
#   scripts/gates/fuzz.sh [VENV_BIN]
#   ZELMO_FUZZ_SECONDS=3600 scripts/gates/fuzz.sh     # an hour instead of 60 s
#
# It starts from a fresh copy of tests/fuzz/corpus in build-fuzz, so every
# run is comparable; a finding is saved in build-fuzz/findings and fails the
# gate. Reproduce one with: build-fuzz/tests/fuzz/move_names_fuzzer FILE
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

seconds="${ZELMO_FUZZ_SECONDS:-60}"
dir=build-fuzz
# Executions per second count here, and the build is only the core and one
# file.
build_type=RelWithDebInfo
command -v clang++ >/dev/null || die "clang++ is not on PATH (Debian: apt-get install clang libclang-rt-14-dev)"

say "configuring $dir (clang, libFuzzer, ASan + UBSan)"
CC=clang CXX=clang++ configure "$dir" -DZELMO_BUILD_FUZZER=ON
say "building"
build "$dir" move_names_fuzzer

corpus="$dir/corpus"
findings="$dir/findings"
log="$dir/fuzz.log"
rm -rf "$corpus" "$findings"
cp -R tests/fuzz/corpus "$corpus"
mkdir -p "$findings"

say "fuzzing for $seconds s"
status=0
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "$dir/tests/fuzz/move_names_fuzzer" "$corpus" \
  -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?

fuzz_stat() { sed -n "s/^stat::$1: *//p" "$log"; }
runs="$(fuzz_stat number_of_executed_units)"
per_second="$(fuzz_stat average_exec_per_sec)"
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  tail -n 60 "$log" >&2
  ls -l "$findings" >&2
  die "the fuzzer found a fault (exit status $status; full log in $log)"
fi
[ -n "$runs" ] || { tail -n 20 "$log" >&2; die "no statistics in $log"; }
say "executions: $runs in total, $per_second per second; corpus now $(ls "$corpus" | wc -l) files"
passed
