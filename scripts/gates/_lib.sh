# Shared by the gate scripts beside this file; sourced, never run.
#
# A gate script takes one optional argument, a folder to put first on PATH
# (the venv's bin, which has cmake and ninja); otherwise they must already be
# on PATH. It works from the repository root whatever the current folder and
# builds in its own folder there (build-asan, build-tsan, ...), only the
# targets it needs.

set -euo pipefail

if [ $# -ge 1 ] && [ -n "$1" ]; then
  PATH="$(cd "$1" && pwd):$PATH"
  export PATH
fi

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$repo_root"

# Two jobs on CI, which has two cores; all cores elsewhere.
if [ -n "${ZELMO_JOBS:-}" ]; then
  jobs="$ZELMO_JOBS"
elif [ "${CI:-}" = true ]; then
  jobs=2
else
  jobs="$(nproc)"
fi

gate_name="$(basename "$0" .sh)"
gate_start=$SECONDS

say() { printf '[%s] %s\n' "$gate_name" "$*" >&2; }
die() { printf '[%s] FAILED: %s\n' "$gate_name" "$*" >&2; exit 1; }

for tool in cmake ninja; do
  command -v "$tool" >/dev/null || die "$tool is not on PATH (pass the venv's bin folder)"
done

# configure BUILD_DIR CMAKE_ARGS...: a Ninja build with debug info, so that
# reports carry file and line, and with nothing optional unless asked for.
# Unoptimised by default: it compiles in a third of the time, and the
# sanitizers see every access the source makes. A gate that runs long enough
# for speed to matter sets build_type first.
build_type=Debug
configure() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  cmake -S "$repo_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DZELMO_BUILD_DEMO=OFF -DZELMO_BUILD_PYTHON=OFF -DZELMO_BUILD_TESTS=OFF \
    -DZELMO_BUILD_BENCHMARKS=OFF -DZELMO_BUILD_FUZZER=OFF "$@" >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; die "configuring $dir"; }
}

# build BUILD_DIR TARGET...
build() {
  local dir="$1"
  shift
  cmake --build "$dir" -j "$jobs" --target "$@" || die "building $*"
}

# A fresh folder for sanitizer logs (ASan, LSan, TSan): any file in it
# afterwards is a report, even one from a child process whose exit status
# nobody looked at.
fresh_report_dir() {
  rm -rf "$1"
  mkdir -p "$1"
}

# One broken move fails dozens of tests alike: the first three reports in
# full are enough, the rest only by name.
fail_on_reports() {
  local dir="$1" report found=0
  for report in "$dir"/*; do
    [ -e "$report" ] || continue
    found=$((found + 1))
    if [ "$found" -le 3 ]; then
      printf '\n--- %s\n' "$report" >&2
      cat "$report" >&2
    else
      printf -- '--- also %s\n' "$report" >&2
    fi
  done
  [ "$found" -eq 0 ] || die "$found sanitizer report(s) above (kept in $dir)"
}

passed() { say "passed in $((SECONDS - gate_start)) s"; }
