"""The API reference of the built site names every public name of each
Python module of the package, and of each class in it: run by the docs gate
after the build, with the installed modules.

    ZELMO_SITE=site python -m pytest tests/docs
"""

import importlib
import inspect
import os
import pathlib
import re

import pytest

SITE = pathlib.Path(os.environ.get("ZELMO_SITE", "site"))
MODULES = ["zelmo", "zelmo_strings", "zelmo_toolkit", "zelmo_gym"]


def installed(name):
    try:
        return importlib.import_module(name)
    except ModuleNotFoundError as error:
        if error.name != name:
            raise
        return None


def public_names(module):
    """Its own public names: not those of modules or classes it imports."""
    names = getattr(module, "__all__", None)
    if names is None:
        names = [
            name for name, value in vars(module).items()
            if not name.startswith("_") and not inspect.ismodule(value)
            and getattr(value, "__module__", module.__name__) == module.__name__
        ]
    return sorted(names)


def documented(name):
    page = SITE / "reference" / "python" / name / "index.html"
    assert page.is_file(), f"no reference page {page}"
    return set(re.findall(r'id="([A-Za-z_][\w.]*)"', page.read_text(encoding="utf-8")))


@pytest.mark.parametrize("name", MODULES)
def test_every_public_name_is_in_the_reference(name):
    module = installed(name)
    if module is None:
        pytest.skip(f"{name} is not installed")
    anchors = documented(name)
    missing = [f"{name}.{n}" for n in public_names(module) if f"{name}.{n}" not in anchors]
    for class_name in public_names(module):
        cls = getattr(module, class_name)
        if inspect.isclass(cls):
            missing += [
                f"{name}.{class_name}.{member}" for member in vars(cls)
                if not member.startswith("_") and f"{name}.{class_name}.{member}" not in anchors
            ]
    assert not missing, f"not in the API reference: {', '.join(missing)}"
