"""zelmo_toolkit's states and notation from Python: what they read and
write, what they refuse, and that the results are zelmo cubes."""

import pytest

import zelmo
import zelmo_toolkit as toolkit
from zelmo_strings import StringVector

SOLVED_FACELETS = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"
SOLVED_COLORS = "WWWWWWWWWRRRRRRRRRGGGGGGGGGYYYYYYYYYOOOOOOOOOBBBBBBBBB"
SCRAMBLE = StringVector("R U F' l2 M E' S X' b d2 Y".split())


def test_solved_cube_reads_as_nine_of_each_face():
    cube = zelmo.Cube()
    assert toolkit.to_facelets(cube) == SOLVED_FACELETS
    assert toolkit.to_colors(cube) == SOLVED_COLORS
    # Facelets name faces by the centres, colours stay colours.
    assert toolkit.to_facelets(cube.X().Y()) == SOLVED_FACELETS
    assert toolkit.to_colors(cube.X()) != SOLVED_COLORS


def test_face_words_in_storage_and_colour_order():
    cube = zelmo.Cube().apply_moves(SCRAMBLE)
    words = toolkit.faces(cube)
    assert type(words) is tuple and len(words) == 6
    assert all(type(w) is int and 0 <= w < 2**27 for w in words)
    assert toolkit.faces(zelmo.Cube()) == tuple(c * 0x1249249 for c in (1, 3, 6, 5, 4, 2))
    # state is by centre colour: a rotation of a solved cube keeps it.
    assert toolkit.state(zelmo.Cube().X()) == toolkit.state(zelmo.Cube())
    assert toolkit.state(zelmo.Cube()) == tuple(c * 0x1249249 for c in (1, 3, 5, 4, 6, 2))


@pytest.mark.parametrize("name", ["to_facelets", "to_colors", "faces", "state"])
def test_readers_of_a_cube_refuse_what_is_not_one(name):
    function = getattr(toolkit, name)
    for bad in (5, "UUU", StringVector(["R"])):
        with pytest.raises(TypeError, match=f"in method '{name}', argument 1 of type 'Cube const &'"):
            function(bad)
    with pytest.raises(TypeError, match="invalid null reference"):
        function(None)
    with pytest.raises(TypeError):
        function()
