"""Properties of zelmo_toolkit's readers and notation on random cubes and
random algorithms, checked with hypothesis.

As in test_properties, the examples follow from each test's name
(derandomize), so every run tries the same ones.
"""

from hypothesis import given, settings, strategies as st

import zelmo
import zelmo_toolkit as toolkit
from support import MOVE_METHODS, notation
from zelmo_strings import StringVector

FIXED = settings(max_examples=60, derandomize=True, database=None, deadline=None)

NAMES = [notation(m) for m in MOVE_METHODS]
FACE_TURNS = [n for n in NAMES if n[0] in "UDLRFB"]
AXIS = {letter: axis for axis, letters in enumerate(["UDEudY", "RLMrlX", "FBSfbZ"]) for letter in letters}

names = st.lists(st.sampled_from(NAMES), max_size=30)
cubes = names.map(lambda moves: zelmo.Cube().apply_moves(StringVector(moves)))


def amount(name):
    return {"": 1, "2": 2, "'": 3}[name[1:]]


def name_of(letter, turns):
    return letter + {1: "", 2: "2", 3: "'"}[turns]


@FIXED
@given(cube=cubes)
def test_every_reader_gives_back_what_its_writer_wrote(cube):
    words = toolkit.faces(cube)
    assert toolkit.faces(toolkit.from_colors(toolkit.to_colors(cube))) == words
    assert toolkit.faces(toolkit.from_net(str(cube))) == words
    assert toolkit.faces(toolkit.from_faces(words)) == words
    facelets = toolkit.to_facelets(cube)
    assert toolkit.to_facelets(toolkit.from_facelets(facelets)) == facelets


@FIXED
@given(moves=st.lists(st.sampled_from(FACE_TURNS), max_size=30))
def test_facelets_of_face_turns_give_back_the_cube_itself(moves):
    cube = zelmo.Cube().apply_moves(StringVector(moves))
    assert toolkit.faces(toolkit.from_facelets(toolkit.to_facelets(cube))) == toolkit.faces(cube)


@FIXED
@given(a=cubes, b=cubes)
def test_keys_are_equal_exactly_when_cubes_are(a, b):
    assert (toolkit.key(a) == toolkit.key(b)) is (a == b)
    assert toolkit.key(a) == toolkit.key(zelmo.Cube(a))


@FIXED
@given(cube=cubes, moves=names, as_text=st.booleans())
def test_invert_restores(cube, moves, as_text):
    given_moves = toolkit.to_text(moves) if as_text else moves
    turned = toolkit.apply(cube, given_moves)
    assert toolkit.faces(toolkit.apply(turned, toolkit.invert(given_moves))) == toolkit.faces(cube)


def simplified_by_passes(moves):
    """simplify as described: whole passes over same-axis runs until stable."""
    while True:
        result, run = [], {}
        for name in moves + [None]:
            if run and (name is None or AXIS[name[0]] != AXIS[next(iter(run))]):
                result += [name_of(letter, turns) for letter, turns in run.items() if turns]
                run = {}
            if name is not None:
                run[name[0]] = (run.get(name[0], 0) + amount(name)) % 4
        if result == moves:
            return result
        moves = result


# Few layers, so that same-axis runs are long and often cancel.
few_layers = st.lists(st.sampled_from(["R", "L'", "R2", "M", "r", "U", "U'", "D2", "E", "F", "B'"]), max_size=40)


@FIXED
@given(cube=cubes, moves=st.one_of(names, few_layers))
def test_simplify_keeps_the_words_and_never_lengthens(cube, moves):
    shorter = toolkit.simplify(moves)
    assert len(shorter) <= len(moves)
    assert toolkit.faces(toolkit.apply(cube, shorter)) == toolkit.faces(toolkit.apply(cube, moves))
    assert shorter == simplified_by_passes(moves)
    assert toolkit.simplify(shorter) == shorter


# ----- Algorithm text -----------------------------------------------------------
# A random algorithm as (text, the names it stands for), built from the
# notation's pieces with their spellings, so that parse is checked against
# an expansion done here.

LETTERS = {**{n: n for n in "UDLRFBudlrfbMESXYZ"}, "x": "X", "y": "Y", "z": "Z",
           **{f + "w": f.lower() for f in "UDLRFB"}}
MARKS = ["'", "\u2019", "\u2032"]


def inverse(moves):
    return [name_of(m[0], 4 - amount(m)) for m in reversed(moves)]


@st.composite
def move(draw):
    letter = draw(st.sampled_from(sorted(LETTERS)))
    turns = draw(st.sampled_from(["", "1", "2", "3", "4", "0", "6", "13"]))
    mark = draw(st.sampled_from([""] + MARKS))
    count = int(turns or "1") % 4
    if mark:
        count = (4 - count) % 4
    names = [name_of(LETTERS[letter], count)] if count else []
    return letter + turns + mark, names


# Items separated by spaces, or written together ("RUR'U'").
def sequence(items):
    return st.tuples(st.lists(items, max_size=4), st.sampled_from([" ", ""])).map(
        lambda drawn: (drawn[1].join(t for t, _ in drawn[0]), [n for _, ns in drawn[0] for n in ns]))


@st.composite
def group(draw, inner):
    text, names = draw(sequence(inner))
    repeat = draw(st.sampled_from(["", "0", "2", "3"]))
    mark = draw(st.sampled_from(["", "'"]))
    names = names * int(repeat or "1")
    return f"({text}){repeat}{mark}", inverse(names) if mark else names


@st.composite
def bracket(draw, inner):
    (a, first), (b, second) = draw(sequence(inner)), draw(sequence(inner))
    separator = draw(st.sampled_from([",", ":"]))
    names = first + second + inverse(first) + (inverse(second) if separator == "," else [])
    return f"[{a}{separator} {b}]", names


algorithms = sequence(st.recursive(move(), lambda inner: st.one_of(group(inner), bracket(inner)), max_leaves=12))


@FIXED
@given(algorithm=algorithms, comment=st.booleans())
def test_parse_expands_algorithms_as_written(algorithm, comment):
    text, expected = algorithm
    if comment:
        text += " // R U R'\n"
    assert toolkit.parse(text) == expected
    assert toolkit.parse(toolkit.to_text(toolkit.parse(text))) == expected
    assert toolkit.faces(toolkit.apply(zelmo.Cube(), text)) == toolkit.faces(
        zelmo.Cube().apply_moves(StringVector(expected)))
