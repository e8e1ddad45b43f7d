#!/usr/bin/env bash
# libFuzzer on every target (apply_moves, batch moves, the solver, notation
# and the state readers, pictures), with ASan and UBSan, for a bounded time split
# evenly between them.
#
#   scripts/gates/fuzz.sh [VENV_BIN]
#   ZELMO_FUZZ_SECONDS=3600 scripts/gates/fuzz.sh     # an hour instead of 60 s
#
# Each starts from a fresh copy of its corpus in build-fuzz/corpus, so every
# run is comparable; a finding is saved in build-fuzz/findings/TARGET and
# fails the gate. Reproduce one with: build-fuzz/tests/fuzz/TARGET FILE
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
# Each target with the corpus it starts from (none: an empty one).
targets=(move_names_fuzzer:tests/fuzz/corpus batch_fuzzer:tests/fuzz/batch_corpus solver_fuzzer:tests/fuzz/solver_corpus
         toolkit_fuzzer:tests/fuzz/toolkit_corpus image_fuzzer:tests/fuzz/image_corpus
         pattern_fuzzer:tests/fuzz/pattern_corpus)
build "$dir" "${targets[@]%%:*}"
share=$(( seconds / ${#targets[@]} ))

# Fuzzes one target for $share seconds from a fresh copy of its corpus.
fuzz_target() {
  local target="$1" source="$2"
  local corpus="$dir/corpus/$target" findings="$dir/findings/$target" log="$dir/$target.log"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  [ -z "$source" ] || cp -R "$source"/. "$corpus"

  say "fuzzing $target for $share s"
  local status=0
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$dir/tests/fuzz/$target" "$corpus" \
    -max_total_time="$share" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?

  fuzz_stat() { sed -n "s/^stat::$1: *//p" "$log"; }
  local runs per_second
  runs="$(fuzz_stat number_of_executed_units)"
  per_second="$(fuzz_stat average_exec_per_sec)"
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
    tail -n 60 "$log" >&2
    ls -l "$findings" >&2
    die "$target found a fault (exit status $status; full log in $log)"
  fi
  [ -n "$runs" ] || { tail -n 20 "$log" >&2; die "no statistics in $log"; }
  say "$target: $runs executions, $per_second per second; corpus now $(ls "$corpus" | wc -l) files"
}

for entry in "${targets[@]}"; do
  fuzz_target "${entry%%:*}" "${entry#*:}"
done
passed
