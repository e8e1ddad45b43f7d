"""Argument errors: every text the module promises, and NotImplemented comparisons."""

import pytest

import _zelmo
import zelmo
from support import MOVE_METHODS
from zelmo_strings import StringVector

CUBE = zelmo.Cube()
NAMES = StringVector(["U", "R"])

OVERLOADS = (
    "Wrong number or type of arguments for overloaded function 'new_Cube'.\n"
    "  Possible C/C++ prototypes are:\n"
    "    Cube::Cube()\n"
    "    Cube::Cube(Cube const &)\n"
)
VECTOR = "argument 2 of type 'std::vector< std::string > const &'"

ERRORS = [
    ("new_Cube", (CUBE, CUBE),
     "new_Cube expected at most 1 arguments, got 2\nAdditional information:\n" + OVERLOADS),
    ("new_Cube", (None,), OVERLOADS),
    ("new_Cube", (5,), OVERLOADS),
    ("new_Cube", ([],), OVERLOADS),
    ("delete_Cube", (5,), "in method 'delete_Cube', argument 1 of type 'Cube *'"),
    *[("Cube_" + m, (5,), f"in method 'Cube_{m}', argument 1 of type 'Cube const *'")
      for m in MOVE_METHODS],
    ("Cube_apply_moves", (CUBE,), "Cube_apply_moves expected 2 arguments, got 1"),
    ("Cube_apply_moves", (CUBE, NAMES, NAMES), "Cube_apply_moves expected 2 arguments, got 3"),
    ("Cube_apply_moves", (5, NAMES), "in method 'Cube_apply_moves', argument 1 of type 'Cube *'"),
    ("Cube_apply_moves", (CUBE, ["U", "R"]), "in method 'Cube_apply_moves', " + VECTOR),
    ("Cube_apply_moves", (CUBE, None), "invalid null reference in method 'Cube_apply_moves', " + VECTOR),
    ("Cube_isSolved", (5,), "in method 'Cube_isSolved', argument 1 of type 'Cube *'"),
    ("Cube_isSolved", (CUBE.state_array(),), "in method 'Cube_isSolved', argument 1 of type 'Cube *'"),
    ("Cube_toString", (5,), "in method 'Cube_toString', argument 1 of type 'Cube *'"),
    ("Cube_state_array", (5,), "in method 'Cube_state_array', argument 1 of type 'Cube const *'"),
    ("Cube___str__", (5,), "in method 'Cube___str__', argument 1 of type 'Cube *'"),
    ("Cube___repr__", (5,), "in method 'Cube___repr__', argument 1 of type 'Cube *'"),
    ("Cube_swiginit", (CUBE,), "swiginit expected 2 arguments, got 1"),
]


@pytest.mark.parametrize("name, args, text", ERRORS)
def test_argument_error_text(name, args, text):
    before = str(CUBE)
    with pytest.raises(TypeError) as error:
        getattr(_zelmo, name)(*args)
    assert str(error.value) == text
    assert str(CUBE) == before


@pytest.mark.parametrize("name", ["Cube___eq__", "Cube___ne__"])
@pytest.mark.parametrize("args", [(CUBE, 5), (CUBE, None), (5, CUBE), (CUBE,), (CUBE, CUBE, CUBE)])
def test_comparison_with_a_non_cube_is_not_implemented(name, args):
    assert getattr(_zelmo, name)(*args) is NotImplemented


@pytest.mark.parametrize("other", [5, None])
def test_comparison_falls_back_to_identity(other):
    assert (CUBE == other) is False
    assert (CUBE != other) is True
    assert (other == CUBE) is False
