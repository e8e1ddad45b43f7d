#!/usr/bin/env bash
# Gate: `pip install .` into a new Python 3.10 environment works, installs the
# Python module alone, and the module imports from outside the source tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
env_dir="$root/build/package-venv"

python -m venv --clear "$env_dir"
"$env_dir/bin/python" -m pip install -q "$root"

cd "$(mktemp -d)"
"$env_dir/bin/python" - <<'PY'
import importlib.metadata, pathlib, sys
import zelmo
from zelmo_strings import StringVector

cube = zelmo.Cube().R()
print(cube)
assert not cube.isSolved()
assert cube.apply_moves(StringVector(["R'"])) == zelmo.Cube()
installed = {str(p) for p in importlib.metadata.files("zelmo")}
assert not any("cube_demo" in p or "test" in p for p in installed), installed
print("installed:", ", ".join(sorted(p for p in installed if ".dist-info" not in p)))
PY
