#!/usr/bin/env bash
# One wheel per interpreter: `pip wheel .`, repaired by auditwheel to the
# manylinux tag its symbol versions allow on this machine, then installed
# into a fresh environment where the Python suite and mypy run against it
# from outside the tree.
#
#   scripts/gates/wheels.sh [VENV_BIN...]
#
# ./run gives every venv it made, one per CPython version. The wheels are
# built from the venv's own scikit-build-core and SWIG (no build isolation;
# the package gate builds the sdist the isolated way), each in a build folder
# kept in build-wheels/ so that the next run only rebuilds what changed. The
# repaired wheels stay in build-wheels/wheelhouse.
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir="$repo_root/build-wheels"
wheelhouse="$dir/wheelhouse"
command -v auditwheel >/dev/null || die "auditwheel is not on PATH (install requirements-dev.txt)"

# wheel_for PYTHON: builds, repairs and checks the wheel of that interpreter.
wheel_for() {
  local python="$1" version tag raw env_dir wheel
  version="$(python_version "$python")"
  tag="cp${version/./}"
  raw="$dir/raw-$version"
  env_dir="$dir/venv-$version"
  say "pip wheel . with Python $version"
  rm -rf "$raw"
  "$python" -m pip wheel -q --no-deps --no-build-isolation -w "$raw" \
    -C build-dir="$dir/build-{wheel_tag}" "$repo_root" || die "pip wheel failed on $version"

  rm -f "$wheelhouse"/zelmo-*-"$tag"-"$tag"-*.whl
  auditwheel repair -w "$wheelhouse" "$raw"/zelmo-*.whl >"$dir/auditwheel-$version.log" 2>&1 ||
    { cat "$dir/auditwheel-$version.log" >&2; die "auditwheel repair failed on $version"; }
  wheel="$(ls "$wheelhouse"/zelmo-*-"$tag"-"$tag"-manylinux_*.whl 2>/dev/null || true)"
  [ -n "$wheel" ] || die "auditwheel gave no manylinux wheel for $version (log: $dir/auditwheel-$version.log)"
  say "repaired: $(basename "$wheel")"

  "$python" -m venv --clear "$env_dir"
  "$env_dir/bin/python" -m pip install -q "$wheel[test]" || die "installing $(basename "$wheel")"
  check_install "$env_dir" "the wheel for $version"
}

for_each_python wheel_for
passed
