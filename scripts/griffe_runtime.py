"""A griffe extension for the API reference: the functions that a proxy
module takes from its compiled extension and makes its own.

zelmo_toolkit imports functions from _zelmo_toolkit and sets their
__module__ to its own name, so that they are its public functions. Read
statically they look imported (private, to griffe), and their docstrings
live in the extension, which only the running module shows. This marks
them public and takes each docstring from the module as imported; the
signatures still come from the type stubs.
"""

import importlib
import inspect

import griffe


class RuntimeDocstrings(griffe.Extension):
    def on_package(self, *, pkg: griffe.Module, **kwargs: object) -> None:
        try:
            module = importlib.import_module(pkg.path)
        except ImportError:
            return
        for name, member in pkg.members.items():
            value = getattr(module, name, None)
            if name.startswith("_") or getattr(value, "__module__", None) != pkg.path:
                continue
            member.public = True
            doc = inspect.getdoc(value)
            if doc and member.docstring is None:
                member.docstring = griffe.Docstring(doc, parent=member)
