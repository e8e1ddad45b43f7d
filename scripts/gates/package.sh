#!/usr/bin/env bash
# The source distribution: `python -m build --sdist`, then `pip install` of
# that sdist into a fresh environment, both the isolated way a user's pip
# works (the build requirements come from pyproject.toml alone). What it
# installs is checked as the wheels gate checks a wheel: the Python modules
# with their stubs and nothing else, the Python suite and mypy run against
# them from outside the tree.
#
#   scripts/gates/package.sh [VENV_BIN]
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir="$repo_root/build-sdist"
python="${gate_pythons[0]}"
version="$(python_version "$python")"
"$python" -m build --version >/dev/null 2>&1 || die "$python has no 'build' (install requirements-dev.txt)"

say "python -m build --sdist"
rm -rf "$dir/dist"
mkdir -p "$dir"
"$python" -m build --sdist --outdir "$dir/dist" "$repo_root" >"$dir/build.log" 2>&1 ||
  { tail -n 40 "$dir/build.log" >&2; die "building the sdist failed (log: $dir/build.log)"; }
sdist="$(ls "$dir"/dist/zelmo-*.tar.gz)"
say "built $(basename "$sdist"), $(tar -tzf "$sdist" | wc -l) files"

say "installing it into a fresh Python $version environment"
"$python" -m venv --clear "$dir/venv"
"$dir/venv/bin/python" -m pip install -q "$sdist[test]" || die "installing $(basename "$sdist")"
check_install "$dir/venv" "the sdist"
passed
