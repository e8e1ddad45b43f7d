#!/usr/bin/env bash
# The documentation site: an environment with zelmo installed from this tree
# (with every extra) and the pinned MkDocs packages of requirements-docs.txt
# (build-docs/venv, made from the newest interpreter given), then the site.
#
#   scripts/site.sh build [VENV_BIN...]   strict build into site/
#   scripts/site.sh serve [VENV_BIN...]   serve it at http://127.0.0.1:8000
#
# The API reference is read from the installed modules, so it shows what a
# user's pip installs; the docs gate runs the pages' examples in the same
# environment.
mode="${1:-}"
shift || true
source "$(dirname "${BASH_SOURCE[0]}")/gates/_lib.sh"

case "$mode" in build|serve) ;; *) die "usage: scripts/site.sh build|serve [VENV_BIN...]" ;; esac
dir="$repo_root/build-docs"
venv="$dir/venv"
base="${gate_pythons[-1]}"
"$base" -c 'import sys; sys.exit(sys.version_info < (3, 11))' ||
  die "the site's tools need Python 3.11 or newer, not $(python_version "$base")"

if ! "$venv/bin/python" -c '' 2>/dev/null; then
  say "creating the docs environment with Python $(python_version "$base")"
  rm -rf "$venv"
  "$base" -m venv "$venv"
fi
if ! cmp -s requirements-docs.txt "$venv/.requirements-docs"; then
  say "installing requirements-docs.txt"
  "$venv/bin/python" -m pip install -q --upgrade pip
  "$venv/bin/python" -m pip install -q -r requirements-docs.txt || die "installing requirements-docs.txt"
  cp requirements-docs.txt "$venv/.requirements-docs"
fi
extras="$("$venv/bin/python" -c '
import tomllib
with open("pyproject.toml", "rb") as f:
    print(",".join(tomllib.load(f)["project"]["optional-dependencies"]))')"
say "installing zelmo[$extras] from the tree"
# A build folder of its own makes the reinstall after a change incremental.
"$venv/bin/python" -m pip install -q "$repo_root[$extras]" \
  --config-settings=build-dir="$dir/package" >"$dir/install.log" 2>&1 ||
  { tail -n 40 "$dir/install.log" >&2; die "installing zelmo (log: $dir/install.log)"; }

# Material prints a notice about MkDocs 2.0 on every run; it is no warning
# of this site's.
export NO_MKDOCS_2_WARNING=1
if [ "$mode" = serve ]; then
  exec "$venv/bin/mkdocs" serve
fi
say "mkdocs build --strict into site/"
"$venv/bin/mkdocs" build --strict --quiet --site-dir "$repo_root/site" ||
  die "the site did not build without warnings"
