"""Each type stub beside the modules names what its module has: no public
name missing from the stub, none in the stub that the module lacks.

The stubs are found where the modules are, in the build folder or in
site-packages, so every module that is built with a stub is checked.
"""

import ast
import importlib
import pathlib
import types

import pytest

import _zelmo

MODULE_DIR = pathlib.Path(_zelmo.__file__).parent
STUBS = sorted(MODULE_DIR.glob("*.pyi"))


def is_public(name):
    return not name.startswith("_")


def declared_names(body):
    """Names a stub's module or class body declares, imports left out."""
    names = set()
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(t.id for t in node.targets if isinstance(t, ast.Name))
    return names


def runtime_names(namespace):
    return {n for n, v in vars(namespace).items() if not isinstance(v, types.ModuleType)}


def assert_same_public_names(where, stub, runtime):
    stub, runtime = set(filter(is_public, stub)), set(filter(is_public, runtime))
    assert not runtime - stub, f"{where}: missing from the stub: {sorted(runtime - stub)}"
    assert not stub - runtime, f"{where}: in the stub only: {sorted(stub - runtime)}"


def test_the_modules_have_their_stubs():
    assert {"zelmo", "zelmo_strings", "zelmo_toolkit"} <= {stub.stem for stub in STUBS}


@pytest.mark.parametrize("stub", STUBS, ids=lambda stub: stub.stem)
def test_stub_declares_the_public_names_of_its_module(stub):
    module = importlib.import_module(stub.stem)
    tree = ast.parse(stub.read_text(encoding="utf-8"), filename=str(stub))
    assert_same_public_names(stub.stem, declared_names(tree.body), runtime_names(module))
    for node in tree.body:
        if not (isinstance(node, ast.ClassDef) and is_public(node.name)):
            continue
        where = f"{stub.stem}.{node.name}"
        cls = getattr(module, node.name)
        members = declared_names(node.body)
        assert_same_public_names(where, members, runtime_names(cls))
        invented = sorted(n for n in members if not is_public(n) and not hasattr(cls, n))
        assert not invented, f"{where}: the stub declares {invented}, which the class lacks"
