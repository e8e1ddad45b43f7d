"""Tables and helpers shared by the Python tests."""

import os
import subprocess
import sys
import textwrap

import _zelmo

LAYERS = "UDLRFBudlrfb"
MOVE_METHODS = (
    list(LAYERS)
    + [x + "_prime" for x in LAYERS]
    + [x + "2" for x in LAYERS]
    + ["M", "E", "S", "M_prime", "E_prime", "S_prime", "M2", "E2", "S2"]
    + ["X", "Y", "Z", "X_prime", "Y_prime", "Z_prime", "X2", "Y2", "Z2"]
)


def notation(method):
    """The move name that apply_moves maps to a move method."""
    return method.replace("_prime", "'")


# The function table, in order, with its calling conventions: "O" takes
# exactly one object, "V" a tuple it checks itself.
FUNCTIONS = [
    ("delete_SwigPyIterator", "O"),
    ("SwigPyIterator_value", "O"),
    ("SwigPyIterator_incr", "V"),
    ("SwigPyIterator_decr", "V"),
    ("SwigPyIterator_distance", "V"),
    ("SwigPyIterator_equal", "V"),
    ("SwigPyIterator_copy", "O"),
    ("SwigPyIterator_next", "O"),
    ("SwigPyIterator___next__", "O"),
    ("SwigPyIterator_previous", "O"),
    ("SwigPyIterator_advance", "V"),
    ("SwigPyIterator___eq__", "V"),
    ("SwigPyIterator___ne__", "V"),
    ("SwigPyIterator___iadd__", "V"),
    ("SwigPyIterator___isub__", "V"),
    ("SwigPyIterator___add__", "V"),
    ("SwigPyIterator___sub__", "V"),
    ("SwigPyIterator_swigregister", "O"),
    ("new_Cube", "V"),
    ("delete_Cube", "O"),
    *[("Cube_" + m, "O") for m in MOVE_METHODS],
    ("Cube_apply_moves", "V"),
    ("Cube_isSolved", "O"),
    ("Cube_toString", "O"),
    ("Cube_state_array", "O"),
    ("Cube___str__", "O"),
    ("Cube___repr__", "O"),
    ("Cube___eq__", "V"),
    ("Cube___ne__", "V"),
    ("Cube_swigregister", "O"),
    ("Cube_swiginit", "V"),
]

# Glyph of each colour code in the default (emoji) net.
GLYPHS = {
    "\u2b1c": 1,
    "\U0001f7e8": 2,
    "\U0001f7e9": 3,
    "\U0001f7e6": 4,
    "\U0001f7e5": 5,
    "\U0001f7e7": 6,
}


def face_words(net):
    """The six face words, keyed U F L R B D, read back from an emoji net."""
    rows = [[GLYPHS[g] for g in line if g != " "] for line in net.split("\n")[1:10]]
    stickers = {face: [] for face in "UFLRBD"}
    for r in range(3):
        stickers["U"] += rows[r]
        stickers["D"] += rows[6 + r]
        for i, face in enumerate("LFRB"):
            stickers[face] += rows[3 + r][3 * i : 3 * i + 3]
    return {f: sum(c << (3 * k) for k, c in enumerate(s)) for f, s in stickers.items()}


def run_child(code, **env):
    """Runs code in a fresh interpreter that imports the same modules.

    Probes that could crash the interpreter run here, so that a crash fails
    one test instead of ending the test run. env adds environment variables.
    """
    modules = os.path.dirname(os.path.abspath(_zelmo.__file__))
    tests = os.path.dirname(os.path.abspath(__file__))
    path = os.pathsep.join([modules, tests] + [p for p in [os.environ.get("PYTHONPATH")] if p])
    return subprocess.run(
        [sys.executable, "-c", textwrap.dedent(code)],
        env=dict(os.environ, PYTHONPATH=path, PYTHONIOENCODING="utf-8", **env),
        capture_output=True,
        text=True,
        encoding="utf-8",
        timeout=600,
    )
