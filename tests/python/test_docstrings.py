"""help() on the toolkit explains it: the module says what it holds, and
every public function shows its signature and a docstring that names each
of its parameters and says how it fails."""

import inspect
import re

import pytest

import zelmo_toolkit

FUNCTIONS = sorted(name for name, value in vars(zelmo_toolkit).items()
                   if not name.startswith("_") and callable(value) and not isinstance(value, type)
                   and getattr(value, "__module__", None) == "zelmo_toolkit")


def test_the_module_docstring_says_what_the_import_does():
    doc = inspect.getdoc(zelmo_toolkit)
    assert doc.startswith("The zelmo toolkit")
    assert "copyreg" in doc and "pickle" in doc
    # The functions handed out straight from the extension count too.
    assert {"to_facelets", "apply", "solve", "apply_batch"} <= set(FUNCTIONS)


@pytest.mark.parametrize("name", FUNCTIONS)
def test_every_function_documents_its_parameters_and_errors(name):
    function = getattr(zelmo_toolkit, name)
    parameters = inspect.signature(function).parameters  # ValueError when help() shows none
    doc = inspect.getdoc(function) or ""
    # "Arguments as for svg": that function's docstring counts too.
    for other in re.findall(r"\bas for (\w+)", doc):
        if other in FUNCTIONS:
            doc += inspect.getdoc(getattr(zelmo_toolkit, other)) or ""
    unnamed = [p for p in parameters if not re.search(rf"\b{p}\b", doc)]
    assert not unnamed, f"{name}'s docstring does not name {unnamed}"
    assert re.search(r"\w+Error\b", doc), f"{name}'s docstring says nothing of its errors"
