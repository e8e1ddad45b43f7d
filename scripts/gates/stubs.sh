#!/usr/bin/env bash
# The type stubs against their users: mypy --strict over the README's Python
# examples (extracted from README.md, never copied by hand) and over
# tests/typing, for the oldest and the newest Python version pyproject.toml
# names; the wheels gate checks tests/typing again against each installed
# wheel, for that wheel's version. The names in each stub are the Python
# suite's test_stubs.py's to check.
#
#   scripts/gates/stubs.sh [VENV_BIN]
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

dir=build-stubs
python="$(command -v python)"
"$python" -m mypy --version >/dev/null 2>&1 || die "$python has no mypy (install requirements-dev.txt)"

examples="$dir/readme"
"$python" scripts/gates/readme_python.py README.md "$examples" >/dev/null ||
  die "extracting the README's Python examples"
mapfile -t versions < <(sed -n 's/.*"Programming Language :: Python :: \(3\.[0-9]*\)".*/\1/p' pyproject.toml)
[ ${#versions[@]} -gt 0 ] || die "pyproject.toml names no Python version"

for version in $(printf '%s\n' "${versions[@]}" | sort -V | sed -n '1p;$p' | uniq); do
  say "mypy --strict --python-version $version"
  MYPYPATH="$repo_root/binding" "$python" -m mypy --strict --python-version "$version" \
    --cache-dir "$dir/mypy-cache" "$examples"/*.py tests/typing ||
    die "mypy found type errors for Python $version"
done
passed
