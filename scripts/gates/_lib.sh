# Shared by the gate scripts beside this file; sourced, never run.
#
# A gate script takes optional arguments, venv bin folders: the first goes
# first on PATH (it has cmake and ninja; otherwise they must already be on
# PATH), and a gate that runs Python runs it with each one's python
# (gate_pythons). It works from the repository root whatever the current
# folder and builds in its own folder there (build-asan, build-tsan, ...),
# only the targets it needs.

set -euo pipefail

if [ $# -ge 1 ] && [ -n "$1" ]; then
  PATH="$(cd "$1" && pwd):$PATH"
  export PATH
fi

# The python of each venv bin folder given, or the python on PATH.
gate_pythons=()
for venv_bin in "$@"; do
  [ -z "$venv_bin" ] || gate_pythons+=("$(cd "$venv_bin" && pwd)/python")
done
[ ${#gate_pythons[@]} -gt 0 ] || gate_pythons=("$(command -v python || command -v python3)")

# python_version PYTHON: its major.minor, as in "3.13".
python_version() { "$1" -c 'import sys; print("%d.%d" % sys.version_info[:2])'; }

# for_each_python FUNCTION: runs FUNCTION PYTHON for each of gate_pythons, as
# many at once as there are jobs, since a test run keeps one core busy. The
# output of each is kept apart and shown, in order, once all have finished;
# fails if any did.
for_each_python() {
  local function="$1" out i running=0 failed=()
  out="$(mktemp -d)"
  for i in "${!gate_pythons[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
    (
      set +e
      (set -e; "$function" "${gate_pythons[$i]}") >"$out/$i.log" 2>&1
      echo $? >"$out/$i.status"
    ) &
    running=$((running + 1))
  done
  wait
  for i in "${!gate_pythons[@]}"; do
    cat "$out/$i.log" >&2
    [ "$(cat "$out/$i.status")" -eq 0 ] || failed+=("$(python_version "${gate_pythons[$i]}")")
  done
  rm -rf "$out"
  [ ${#failed[@]} -eq 0 ] || die "failed on Python ${failed[*]}"
}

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

# check_install ENV_DIR WHAT: from a folder outside the source tree, what pip
# installed into the venv ENV_DIR is the modules with their stubs, the Python
# suite passes against them, and mypy --strict finds and accepts the stubs.
check_install() {
  local env_dir="$1" what="$2" outside
  outside="$(mktemp -d)"
  (
    cd "$outside"
    unset PYTHONPATH
    export PYTHONDONTWRITEBYTECODE=1
    "$env_dir/bin/python" "$repo_root/scripts/gates/check_installed.py" ||
      die "$what: the installed files are not the modules and their stubs"
    # The exact tables' tests build them for seconds; the main run has them.
    ZELMO_SKIP_EXACT_TABLES=1 "$env_dir/bin/python" -m pytest -q -p no:cacheprovider "$repo_root/tests/python" ||
      die "$what: the Python suite failed against the installed modules"
    python -m mypy --strict --python-executable "$env_dir/bin/python" \
      --cache-dir "$outside/mypy-cache" "$repo_root/tests/typing" ||
      die "$what: mypy did not find or accept the installed stubs"
  )
  rm -rf "$outside"
}
