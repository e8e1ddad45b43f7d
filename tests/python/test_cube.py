"""Cubes from Python: moves, sequences, comparisons and nets."""

import pytest

import zelmo
from support import MOVE_METHODS, face_words, notation
from zelmo_strings import StringVector

SCRAMBLE = StringVector("R U F' l2 M E' S X' b d2 Y".split())

# Face words after one move from the solved cube, in the C++ model.
FACE_WORDS = {
    "U": (0x1249249, 0x36DB76D, 0x6DB6CDB, 0x5B6DB24, 0x49249B6, 0x2492492),
    "D": (0x1249249, 0x6D9B6DB, 0x4936DB6, 0x36EDB6D, 0x5B64924, 0x2492492),
    "L": (0x130984C, 0x365B2D9, 0x6DB6DB6, 0x5B6DB6D, 0x29148A4, 0x24D2693),
    "R": (0x32592C9, 0x26D369B, 0x6DB6DB6, 0x5B6DB6D, 0x4864321, 0x44A2512),
    "F": (0x6D89249, 0x36DB6DB, 0x2D96CB6, 0x5A6D369, 0x4924924, 0x249256D),
    "B": (0x124936D, 0x36DB6DB, 0x6C763B1, 0x2B55AAD, 0x4924924, 0x6D92492),
    "U2": (0x1249249, 0x36DB724, 0x6DB6D6D, 0x5B6DBB6, 0x49248DB, 0x2492492),
    "R_prime": (0x4261309, 0x16CB65B, 0x6DB6DB6, 0x5B6DB6D, 0x48A4522, 0x349A4D2),
}


@pytest.mark.parametrize("method, words", FACE_WORDS.items())
def test_face_turn_matches_the_model(method, words):
    net = str(getattr(zelmo.Cube(), method)())
    assert tuple(face_words(net)[f] for f in "UFLRBD") == words


def test_every_move_method_reaches_its_own_move():
    start = zelmo.Cube().apply_moves(SCRAMBLE)
    before = str(start)
    nets = {}
    for method in MOVE_METHODS:
        turned = getattr(start, method)()
        assert type(turned) is zelmo.Cube
        assert str(turned) == str(start.apply_moves(StringVector([notation(method)])))
        nets[method] = str(turned)
    assert str(start) == before
    assert len(set(nets.values())) == 54


def test_sequence_equals_the_chained_moves():
    start = zelmo.Cube()
    chained = start
    for name in SCRAMBLE:
        chained = getattr(chained, name.replace("'", "_prime"))()
    assert str(start.apply_moves(SCRAMBLE)) == str(chained)
    assert str(start.apply_moves(StringVector())) == str(start)
    sexy = StringVector(["R", "U", "R'", "U'"] * 6)
    assert start.apply_moves(sexy).isSolved()


@pytest.mark.parametrize("bad", ["U3", "", "U ", "U'2", "x", "U\u2019", "R U"])
def test_invalid_move_name_raises_value_error_and_changes_nothing(bad):
    cube = zelmo.Cube().R()
    before = str(cube)
    with pytest.raises(ValueError) as error:
        cube.apply_moves(StringVector(["U", "F", bad, "R"]))
    assert str(error.value) == f"invalid move name {bad!r} at index 2"
    assert str(cube) == before


def test_copies_and_comparisons():
    cube = zelmo.Cube().R().U()
    copy = zelmo.Cube(cube)
    assert copy is not cube and copy == cube and str(copy) == str(cube)
    solved = zelmo.Cube()
    assert solved.isSolved() is True and solved.X().isSolved() is True
    assert solved.U().isSolved() is False
    assert (solved.X() == solved) is True and (solved.X() != solved) is False
    assert solved.U() == solved.U().Y() == solved.U().Y2()
    assert solved.U() != solved.U().X()
    assert solved.R() != solved.R().Y()
    assert solved.M().M_prime() == solved


def test_text_is_the_net_with_real_emoji():
    cube = zelmo.Cube().R()
    text = cube.toString()
    assert str(cube) == repr(cube) == text
    solved = str(zelmo.Cube())
    assert len(solved.encode("utf-8")) == 325
    assert solved.startswith("\n      \u2b1c\u2b1c\u2b1c            \n")
    assert "\U0001f7e7\U0001f7e7\U0001f7e7\U0001f7e9" in solved
    assert "\\" not in solved
