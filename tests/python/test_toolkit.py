"""zelmo_toolkit's states, keys, pickling and notation from Python: what they
read and write, what they refuse, and that the results are zelmo cubes."""

import array
import copy
import multiprocessing
import pickle

import pytest

import _zelmo
import zelmo
import zelmo_toolkit as toolkit
from support import rss_growth, run_child
from zelmo_strings import StringVector

SOLVED_FACELETS = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"
SOLVED_COLORS = "WWWWWWWWWRRRRRRRRRGGGGGGGGGYYYYYYYYYOOOOOOOOOBBBBBBBBB"
SCRAMBLE = StringVector("R U F' l2 M E' S X' b d2 Y".split())
FACE_TURNS = StringVector("R U F' L2 D B' R2 U' F2 D2 L' B".split())


def scrambled():
    return zelmo.Cube().apply_moves(SCRAMBLE)


def test_importing_the_toolkit_changes_nothing_in_zelmo():
    result = run_child("""
        import _zelmo, zelmo
        def surface():
            return (sorted(vars(_zelmo)), sorted(vars(zelmo)), sorted(vars(zelmo.Cube)),
                    _zelmo.Cube_R(zelmo.Cube()).__class__ is zelmo.Cube)
        before = surface()
        import zelmo_toolkit
        assert surface() == before
        print("ok")
    """)
    assert result.returncode == 0 and result.stdout == "ok\n", result.stderr


def test_solved_cube_reads_as_nine_of_each_face():
    cube = zelmo.Cube()
    assert toolkit.to_facelets(cube) == SOLVED_FACELETS
    assert toolkit.to_colors(cube) == SOLVED_COLORS
    # Facelets name faces by the centres, colours stay colours.
    assert toolkit.to_facelets(cube.X().Y()) == SOLVED_FACELETS
    assert toolkit.to_colors(cube.X()) != SOLVED_COLORS


def test_face_words_in_storage_and_colour_order():
    words = toolkit.faces(scrambled())
    assert type(words) is tuple and len(words) == 6
    assert all(type(w) is int and 0 <= w < 2**27 for w in words)
    assert toolkit.faces(zelmo.Cube()) == tuple(c * 0x1249249 for c in (1, 3, 6, 5, 4, 2))
    # state is by centre colour: a rotation of a solved cube keeps it.
    assert toolkit.state(zelmo.Cube().X()) == toolkit.state(zelmo.Cube())
    assert toolkit.state(zelmo.Cube()) == tuple(c * 0x1249249 for c in (1, 3, 5, 4, 6, 2))


def test_readers_give_back_new_cubes_with_the_same_words():
    cube = scrambled()
    for back in (
        toolkit.from_colors(toolkit.to_colors(cube)),
        toolkit.from_net(str(cube)),
        toolkit.from_faces(toolkit.faces(cube)),
        toolkit.from_faces(list(toolkit.faces(cube))),
    ):
        assert type(back) is zelmo.Cube and back is not cube
        assert toolkit.faces(back) == toolkit.faces(cube) and str(back) == str(cube)
    turned = zelmo.Cube().apply_moves(FACE_TURNS)
    assert toolkit.faces(toolkit.from_facelets(toolkit.to_facelets(turned))) == toolkit.faces(turned)


@pytest.mark.parametrize(
    "reader, text, message",
    [
        ("from_facelets", "U" * 53, "expected 54 letters, got 53"),
        ("from_facelets", "\u2019" + SOLVED_FACELETS[1:], "sticker U0 is '\u2019', not one of U R F D L B"),
        ("from_facelets", "R" + SOLVED_FACELETS[1:], "8 stickers are 'U', not 9"),
        ("from_colors", SOLVED_FACELETS, "sticker U0 is 'U', not one of W Y G B R O"),
        ("from_colors", SOLVED_COLORS[:9] + SOLVED_COLORS[36:45] + SOLVED_COLORS[18:36] + SOLVED_COLORS[9:18]
         + SOLVED_COLORS[45:], "centres U4 R4 F4 are 'W' 'O' 'G', which no holding of the cube shows (a mirror image)"),
        ("from_net", "\n", "line 2, column 1: expected a space, found the end of the text"),
    ],
)
def test_readers_name_the_first_fault(reader, text, message):
    with pytest.raises(ValueError) as error:
        getattr(toolkit, reader)(text)
    assert str(error.value) == message


@pytest.mark.parametrize("reader", ["from_facelets", "from_colors", "from_net", "parse"])
def test_text_readers_take_str_only(reader):
    for bad in (SOLVED_FACELETS.encode(), None, 54, [SOLVED_FACELETS], zelmo.Cube()):
        with pytest.raises(TypeError) as error:
            getattr(toolkit, reader)(bad)
        parameter = {"from_facelets": "facelets", "from_colors": "colors"}.get(reader, reader[5:] or "text")
        assert str(error.value) == f"{reader}() argument '{parameter}' must be str, not {printed_type(bad)}"
    with pytest.raises(TypeError):
        getattr(toolkit, reader)()
    # A lone surrogate has no UTF-8 form.
    with pytest.raises(ValueError):
        getattr(toolkit, reader)("\udc80" * 54)


def printed_type(value):
    return "None" if value is None else type(value).__name__


def test_from_faces_checks_the_shape_then_each_word():
    words = toolkit.faces(zelmo.Cube())
    for bad, message in [
        (words[:5], " must be a tuple of 6 ints, not of 5"),
        (words + (0,), " must be a tuple of 6 ints, not of 7"),
        (iter(words), " must be a tuple of 6 ints, not tuple_iterator"),
        ("UFLRBD", " must be a tuple of 6 ints, not str"),
        (None, " must be a tuple of 6 ints, not None"),
        (words[:5] + (1.0,), ": face word 5 must be an int, not float"),
    ]:
        with pytest.raises(TypeError) as error:
            toolkit.from_faces(bad)
        assert str(error.value) == "from_faces() argument 'words'" + message
    for word, shown in [(-1, "-1"), (2**32, "4294967296"), (2**200, str(2**200)), (2**27, "134217728")]:
        with pytest.raises(ValueError) as error:
            toolkit.from_faces(words[:2] + (word,) + words[3:])
        assert str(error.value) == f"face word L (index 2) is {shown}, which has bits above its nine stickers"
    with pytest.raises(ValueError, match="stickers are 'W', not 9"):
        toolkit.from_faces((words[0],) * 6)


@pytest.mark.parametrize(
    "name, args",
    [("to_facelets", ()), ("to_colors", ()), ("faces", ()), ("state", ()), ("key", ()), ("apply", ("R",))],
)
def test_functions_of_a_cube_refuse_what_is_not_one(name, args):
    function = getattr(toolkit, name)
    for bad in (5, "UUU", StringVector(["R"]), None):
        with pytest.raises(TypeError) as error:
            function(bad, *args)
        assert str(error.value) == f"{name}() argument 'cube' must be zelmo.Cube, not {printed_type(bad)}"
    deleted = zelmo.Cube()
    _zelmo.delete_Cube(deleted)
    with pytest.raises(TypeError) as error:
        function(deleted, *args)
    assert str(error.value) == f"{name}() argument 'cube' is a zelmo.Cube that delete_Cube has freed"


def test_keys_are_equal_exactly_when_cubes_are():
    cubes = [zelmo.Cube(), zelmo.Cube().X(), zelmo.Cube().R(), zelmo.Cube().R().X(), scrambled()]
    for a in cubes:
        assert type(toolkit.key(a)) is int
        for b in cubes:
            assert (toolkit.key(a) == toolkit.key(b)) is (a == b)
    seen = {toolkit.key(zelmo.Cube().apply_moves(StringVector(["R", "U"] * n))) for n in range(200)}
    assert len(seen) == 105  # the order of R U


def test_key_is_the_state_words_as_one_int():
    cube = scrambled()
    assert toolkit.key(cube) == sum(w << (32 * i) for i, w in enumerate(toolkit.state(cube)))


def test_cubes_pickle_copy_and_cross_processes():
    cube = scrambled()
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        back = pickle.loads(pickle.dumps(cube, protocol))
        assert type(back) is zelmo.Cube and str(back) == str(cube)
    for copied in (copy.copy(cube), copy.deepcopy(cube), copy.deepcopy([cube, cube])[1]):
        assert copied is not cube and str(copied) == str(cube)
    with multiprocessing.get_context("spawn").Pool(1) as pool:
        facelets = pool.map(toolkit.to_colors, [cube, zelmo.Cube()])
        turned = pool.apply(toolkit.apply, (cube, "R U"))
    assert facelets == [toolkit.to_colors(cube), SOLVED_COLORS]
    assert type(turned) is zelmo.Cube and str(turned) == str(toolkit.apply(cube, "R U"))


def test_pickling_a_deleted_cube_fails_cleanly():
    cube = zelmo.Cube()
    _zelmo.delete_Cube(cube)
    with pytest.raises(TypeError, match="that delete_Cube has freed"):
        pickle.dumps(cube)


def test_unpickling_checks_the_words():
    forged = pickle.dumps(zelmo.Cube()).replace(b"\x49\x92\x24\x01", b"\x49\x92\x24\x09")
    with pytest.raises(ValueError, match="bits above its nine stickers"):
        pickle.loads(forged)


@pytest.mark.parametrize(
    "text, names",
    [
        ("(R U R' U')2", "R U R' U' R U R' U'"),
        ("RUR\u2019U\u2032", "R U R' U'"),
        ("[R, U] [F: R2]", "R U R' U' F R2 F'"),
        ("Rw x2 R4 // done", "r X2"),
        ("", ""),
    ],
)
def test_parse_expands_the_notation(text, names):
    assert toolkit.parse(text) == names.split()
    assert toolkit.to_text(text) == names


@pytest.mark.parametrize(
    "text, message",
    [
        ("R U Q", "column 5: unexpected 'Q' (no move has this letter)"),
        ("(R U", "column 1: '(' is never closed"),
        ("R\u2019\u2019", "column 3: unexpected '\u2019' (a mark follows a move, its amount or a group, once)"),
    ],
)
def test_parse_errors_name_the_column(text, message):
    for function in (toolkit.parse, toolkit.to_text, toolkit.invert, toolkit.simplify):
        with pytest.raises(ValueError) as error:
            function(text)
        assert str(error.value) == message


def test_parsing_is_linear_in_the_text_and_the_expansion():
    # Four megabytes of groups that expand to nothing, each repeated 99999
    # times: work in the count of each would take minutes (a few seconds a
    # megabyte), so the child's time is limited.
    result = run_child("""
        import zelmo, zelmo_toolkit as toolkit
        for unit in ("()99999", "(R4)99999", "[:]99999", "(R0)99999'"):
            text = unit * (4 * 10**6 // len(unit))
            assert toolkit.parse(text) == [], unit
            assert toolkit.apply(zelmo.Cube(), "R" + text) == zelmo.Cube().R(), unit
        print("ok")
    """, timeout=30)
    assert result.stdout == "ok\n", result.stderr


def test_moves_are_text_or_a_sequence_of_names():
    cube = scrambled()
    expected = str(cube.apply_moves(StringVector(["R", "U2", "F'"])))
    for moves in ("R U2 F'", ["R", "U2", "F'"], ("R", "U2", "F'"), StringVector(["R", "U2", "F'"])):
        assert str(toolkit.apply(cube, moves)) == expected
        assert toolkit.invert(moves) == ["F", "U2", "R'"]
        assert toolkit.to_text(moves) == "R U2 F'"
    assert toolkit.simplify(["R", "L", "R"]) == ["R2", "L"]
    assert toolkit.apply(cube, "") == cube and toolkit.apply(cube, []) == cube


NOT_MOVES = "apply() argument 'moves' must be algorithm text (str) or a sequence of move names"


def test_bad_moves_change_nothing():
    cube = scrambled()
    before = str(cube)
    for moves, error, message in [
        (["R", "R3"], ValueError, "invalid move name 'R3' at index 1"),
        (["R", 5], TypeError, "apply() argument 'moves' must hold move names (str), not int (at index 1)"),
        (b"R", TypeError, f"{NOT_MOVES}, not bytes"),
        (None, TypeError, f"{NOT_MOVES}, not None"),
        ({"R": 1}, TypeError, f"{NOT_MOVES}, not dict"),
        ({"R", "U"}, TypeError, f"{NOT_MOVES}, not set"),
        (["R", "\ud800"], ValueError, r"invalid move name '\ud800' at index 1"),
        ("R (", ValueError, "column 3: '(' is never closed"),
    ]:
        with pytest.raises(error) as raised:
            toolkit.apply(cube, moves)
        assert str(raised.value) == message
    assert str(cube) == before

    class Broken:
        def __len__(self):
            return 2

        def __getitem__(self, i):
            raise KeyError(i)

    with pytest.raises(KeyError):
        toolkit.invert(Broken())


ROW = array.array("I", toolkit.faces(zelmo.Cube()))

# Arguments of the wrong type, checked by shared helpers, as each public
# function's error must name it.
WRONG_TYPES = [
    ("apply", "moves", lambda: toolkit.apply(zelmo.Cube(), 5)),
    ("invert", "moves", lambda: toolkit.invert(None)),
    ("html_player", "moves", lambda: toolkit.html_player(zelmo.Cube(), 5)),
    ("apply_batch", "moves", lambda: toolkit.apply_batch(ROW, 5)),
    ("apply_batch", "threads", lambda: toolkit.apply_batch(ROW, "R", threads="2")),
    ("apply_batch", "states", lambda: toolkit.apply_batch(None, "R")),
    ("solved_mask", "states", lambda: toolkit.solved_mask([0] * 6)),
    ("to_cubes", "states", lambda: toolkit.to_cubes(None)),
    ("step_batch", "moves", lambda: toolkit.step_batch(ROW, array.array("B", [0]), moves={"R"})),
    ("step_batch", "actions", lambda: toolkit.step_batch(ROW, [0])),
    ("expand", "states", lambda: toolkit.expand(None)),
    ("random_walks", "moves", lambda: toolkit.random_walks(1, 1, moves=5)),
    ("one_hot", "states", lambda: toolkit.one_hot(None)),
    ("stickers", "states", lambda: toolkit.stickers(None)),
]


@pytest.mark.parametrize("function, parameter, call", WRONG_TYPES)
def test_type_errors_name_the_function_called(function, parameter, call):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value).startswith(f"{function}() argument '{parameter}' must "), str(raised.value)


def test_memory_stays_flat_over_many_calls_and_errors():
    good, bad = rss_growth(
        """
        import pickle, zelmo, zelmo_toolkit as toolkit
        cube = toolkit.apply(zelmo.Cube(), "R U F' l2 M E' S X' b d2 Y")
        text, net = toolkit.to_colors(cube), str(cube)
        def attempt(function, *args):
            try:
                function(*args)
            except (TypeError, ValueError):
                pass
        for _ in range(1000):
            toolkit.key(toolkit.from_net(net))
            attempt(toolkit.parse, "R Q")
        """,
        """
        for _ in range(50000):
            toolkit.key(toolkit.from_colors(text))
            toolkit.apply(cube, "(R U R' U')2 [F: R]")
            pickle.loads(pickle.dumps(cube))
            toolkit.from_net(net)
        """,
        """
        for _ in range(50000):
            attempt(toolkit.from_colors, text[::-1])
            attempt(toolkit.from_faces, (1, 2, 3))
            attempt(toolkit.apply, cube, ["R", "Q"])
            attempt(toolkit.simplify, "[R U]")
            attempt(toolkit.invert, [1])
        """,
    )
    # A leak of one object per call would be at least 10 MB here.
    assert good < 4 << 20
    assert bad < 4 << 20
