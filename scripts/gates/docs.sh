#!/usr/bin/env bash
# The documentation: the site builds with no warning (a broken link, a
# missing reference page, a docstring mkdocstrings cannot read), and what the
# pages and the README show works as a user would run it, against zelmo
# installed from the tree (scripts/site.sh's environment):
#   - every ```python block runs in a fresh interpreter, from a folder
#     outside the tree, and passes mypy --strict as a user's program;
#   - every ```sh block that starts with `zelmo` runs with the installed
#     console script, and prints what the page shows after it;
#   - the API reference names every public name of each Python module.
# Examples that write under ~ write into build-docs/home instead.
#
#   scripts/gates/docs.sh [VENV_BIN...]   (the newest interpreter last)
source "$(dirname "${BASH_SOURCE[0]}")/_lib.sh"

bash "$repo_root/scripts/site.sh" build "$@" || die "building the site"

dir="$repo_root/build-docs"
venv="$dir/venv"
mypy_python="$(command -v python)"
"$mypy_python" -m mypy --version >/dev/null 2>&1 || die "no mypy on PATH (install requirements-dev.txt)"
mapfile -t pages < <(printf '%s\n' README.md; find docs -name '*.md' | sort)
examples="$dir/examples"
"$venv/bin/python" scripts/gates/readme_python.py "${pages[@]}" "$examples" >/dev/null ||
  die "extracting the pages' Python examples"
mapfile -t scripts < <(ls "$examples"/*.py)

outside="$(mktemp -d)"
trap 'rm -rf "$outside"' EXIT
rm -rf "$dir/home"
mkdir -p "$dir/home"
# As a user runs them: no PYTHONPATH into the tree, not from inside it.
run_outside() { (cd "$outside" && env -u PYTHONPATH HOME="$dir/home" PATH="$venv/bin:$PATH" "$@"); }

say "running ${#scripts[@]} Python examples"
run_outside "$venv/bin/python" "$repo_root/scripts/gates/docs_examples.py" python "$jobs" \
  "$venv/bin/python" "${scripts[@]}" || die "a Python example failed"

say "mypy --strict over them"
run_outside "$mypy_python" -m mypy --strict --python-executable "$venv/bin/python" \
  --cache-dir "$dir/mypy-cache" "${scripts[@]}" || die "mypy found type errors in the examples"

say "the zelmo commands of the pages"
run_outside "$venv/bin/python" "$repo_root/scripts/gates/docs_examples.py" commands "$jobs" \
  "${pages[@]/#/$repo_root/}" || die "a command of the pages failed"

say "the API reference names every public name"
ZELMO_SITE="$repo_root/site" run_outside "$venv/bin/python" -m pytest -q -p no:cacheprovider \
  "$repo_root/tests/docs" || die "the API reference misses public names"
passed
