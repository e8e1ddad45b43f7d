"""Checks what `pip install` put into this interpreter's environment: the
Python modules alone, each with its stub, imported from site-packages.

    ENV/bin/python scripts/gates/check_installed.py

Run from outside the source tree, so that nothing there can be imported
instead. Prints the installed files; fails with the first surprise.
"""

import importlib
import importlib.metadata
import pathlib
import pickle
import sysconfig

SITE = pathlib.Path(sysconfig.get_paths()["platlib"]).resolve()


def main():
    files = [str(f) for f in importlib.metadata.files("zelmo")]
    installed = sorted(f for f in files if ".dist-info" not in f)
    print("installed:", ", ".join(installed))
    assert not any("cube_demo" in f or "test" in f or "include/" in f for f in installed), installed
    stubs = [f for f in installed if f.endswith(".pyi") and "/" not in f]
    assert {"zelmo.pyi", "zelmo_strings.pyi", "zelmo_toolkit.pyi"} <= set(stubs), stubs
    # Every top-level name is the project's: its modules, their stub
    # packages, the command line's module, the distribution's metadata.
    # (The console script lies outside site-packages: ../../../bin/zelmo.)
    stray = [f for f in installed if not f.startswith("../")
             and not f.removeprefix("__pycache__/").lstrip("_").startswith("zelmo")]
    assert not stray, stray
    assert "zelmo_cli.py" in installed and "py.typed" not in installed, installed
    for stub in stubs:
        name = stub[: -len(".pyi")]
        assert f"{name}-stubs/__init__.pyi" in installed, f"no stub package for {name}"
        for module in (name, "_" + name):
            where = pathlib.Path(importlib.import_module(module).__file__).resolve()
            assert where.parent == SITE, f"{module} imported from {where}, not {SITE}"

    zelmo = importlib.import_module("zelmo")
    vector = importlib.import_module("zelmo_strings").StringVector(["R", "R'"])
    assert zelmo.Cube().apply_moves(vector) == zelmo.Cube()
    toolkit = importlib.import_module("zelmo_toolkit")
    cube = toolkit.apply(zelmo.Cube(), "(R U R' U')2")
    assert pickle.loads(pickle.dumps(cube)) == cube == toolkit.from_facelets(toolkit.to_facelets(cube))


if __name__ == "__main__":
    main()
