"""Properties of random move sequences, checked from Python with hypothesis.

The examples are derived from each test's own name (derandomize), so every
run, on CI too, tries the same sequences; nothing is stored between runs.
"""

from hypothesis import given, settings, strategies as st

import zelmo
from support import MOVE_METHODS, notation
from zelmo_strings import StringVector

FIXED = settings(max_examples=60, derandomize=True, database=None, deadline=None)

ROTATIONS = [m for m in MOVE_METHODS if m[0] in "XYZ"]
moves = st.lists(st.sampled_from(MOVE_METHODS), max_size=30)
rotations = st.lists(st.sampled_from(ROTATIONS), min_size=1, max_size=8)


def by_methods(cube, methods):
    for method in methods:
        cube = getattr(cube, method)()
    return cube


def by_names(cube, methods):
    return cube.apply_moves(StringVector([notation(m) for m in methods]))


def inverse(methods):
    def undo(method):
        if method.endswith("2"):
            return method
        return method[: -len("_prime")] if method.endswith("_prime") else method + "_prime"

    return [undo(m) for m in reversed(methods)]


# The net shows every sticker where it is, so equal nets mean equal states;
# == alone would also accept the same cube held another way.
def same_state(a, b):
    return str(a) == str(b)


@FIXED
@given(start=moves, sequence=moves)
def test_method_calls_and_apply_moves_agree(start, sequence):
    cube = by_names(zelmo.Cube(), start)
    before = str(cube)
    chained = by_methods(cube, sequence)
    named = by_names(cube, sequence)
    assert same_state(chained, named)
    assert chained == named
    assert str(cube) == before


@FIXED
@given(start=moves, sequence=moves)
def test_a_sequence_then_its_inverse_gives_back_the_cube(start, sequence):
    cube = by_names(zelmo.Cube(), start)
    assert same_state(by_names(by_names(cube, sequence), inverse(sequence)), cube)
    assert same_state(by_methods(by_methods(cube, sequence), inverse(sequence)), cube)


@FIXED
@given(a=moves, b=moves, same=st.booleans())
def test_equality_is_reflexive_and_symmetric(a, b, same):
    x = by_names(zelmo.Cube(), a)
    y = by_names(zelmo.Cube(), a if same else b)
    assert x == x and not (x != x)
    assert x == zelmo.Cube(x)
    assert (x == y) is (y == x)
    assert (x != y) is (not (x == y))
    if same:
        assert x == y


@FIXED
@given(held=rotations, turn=st.sampled_from([m for m in MOVE_METHODS if m[0] in "UDLRFB"]))
def test_equality_ignores_how_a_solved_cube_is_held(held, turn):
    solved = zelmo.Cube()
    turned = by_methods(solved, held)
    assert turned == solved and solved == turned and not (turned != solved)
    assert turned.isSolved()
    # Only the holding is ignored: one face turn more and it differs.
    twisted = getattr(turned, turn)()
    assert twisted != solved and not (solved == twisted) and not twisted.isSolved()
