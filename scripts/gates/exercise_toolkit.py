"""Calls every function of _zelmo_toolkit, with good arguments and bad ones.

Run by the valgrind-python gate (scripts/gates/valgrind-python.sh) and the
asan-python gate, which need every path that converts, allocates, raises or
frees to run at least once, and to be released again, so that a leak or a bad
access anywhere in the module shows. Like exercise_zelmo.py it checks results
as it goes, fails on the first surprise and prints nothing.

Each area of the toolkit has a section below, listed in SECTIONS; the last
check is that the sections together called every function of the module.

    PYTHONPATH=build/binding python scripts/gates/exercise_toolkit.py
"""

import array
import copy
import gc
import os
import pathlib
import pickle
import tempfile

import _zelmo
import _zelmo_toolkit
import zelmo
import zelmo_toolkit
from exercise_calls import Calls
from zelmo_strings import StringVector

calls = Calls(_zelmo_toolkit)
call, raises = calls.call, calls.raises


def scrambled():
    return zelmo.Cube().apply_moves(StringVector("R U F' l2 M E' S X' b d2 Y".split()))


def deleted_cube():
    cube = zelmo.Cube().R()
    _zelmo.delete_Cube(cube)
    return cube


# Arguments no function taking a cube accepts, and how each is refused.
NOT_CUBES = [(5, "int"), ("R", "str"), (StringVector(["R"]), "StringVector"), (None, "None")]


def refuses_options(function, cube, cases):
    """function(cube, **options) raises the error of each (options, error)."""
    for options, error in cases:
        try:
            function(cube, **options)
        except error:
            pass
        else:
            raise AssertionError(f"{function.__name__} took {options}")


def refuses_non_cubes(name, *rest):
    public = name.lstrip("_")
    for bad, shown in NOT_CUBES:
        raises(TypeError, name, bad, *rest, starts=f"{public}() argument 'cube' must be zelmo.Cube, not {shown}")
    raises(TypeError, name, deleted_cube(), *rest,
           starts=f"{public}() argument 'cube' is a zelmo.Cube that delete_Cube has freed")
    raises(TypeError, name)


# ----- States ----------------------------------------------------------------


def exercise_states():
    cube = scrambled()
    words = call("faces", cube)
    assert call("state", cube) == tuple(call("state", zelmo.Cube(cube)))
    for writer, reader in (("to_colors", "from_colors"), ("to_facelets", "from_facelets")):
        text = call(writer, cube)
        assert len(text) == 54
        assert call(writer, call(reader, text)) == text
        refuses_non_cubes(writer)
    assert call("faces", call("from_colors", call("to_colors", cube))) == words
    assert call("faces", call("from_net", str(cube))) == words
    assert call("faces", call("from_faces", words)) == words
    assert call("faces", call("from_faces", list(words))) == words
    for name in ("faces", "state", "key"):
        refuses_non_cubes(name)
    assert call("key", cube) == call("key", zelmo.Cube(cube)) != call("key", zelmo.Cube())

    solved = call("to_facelets", zelmo.Cube())
    for reader in ("from_facelets", "from_colors", "from_net"):
        for bad in (b"U" * 54, None, 54, [solved]):
            raises(TypeError, reader, bad, starts=f"{reader}() argument ")
        raises(ValueError, reader, "\udc80")
        for bad in ("", "U" * 53, solved[::-1], "x" * 54, "\u2b1c" * 54, solved + "\n"):
            raises(ValueError, reader, bad)
    raises(ValueError, "from_facelets", "R" + solved[1:], text="8 stickers are 'U', not 9")
    raises(ValueError, "from_net", "\n      ", starts="line 2, column 7: expected a sticker")
    for bad in (words[:5], words + (1,), None, "UFLRBD", words[:5] + (1.5,), iter(words)):
        raises(TypeError, "from_faces", bad, starts="from_faces() argument 'words'")
    for bad in (-1, 2**32, 2**100, 2**27):
        raises(ValueError, "from_faces", words[:5] + (bad,), starts="face word D (index 5) is ")
    raises(ValueError, "from_faces", words[:5] + (7,), text="sticker D0 is colour code 7, no colour")

    # Pickling goes through faces and from_faces, registered by the proxy module.
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert str(pickle.loads(pickle.dumps(cube, protocol))) == str(cube)
    assert str(copy.deepcopy(cube)) == str(cube)
    try:
        pickle.dumps(deleted_cube())
    except TypeError:
        pass
    else:
        raise AssertionError("pickled a deleted cube")


# ----- Notation --------------------------------------------------------------


def exercise_notation():
    text = "(R U R' U')2 [F: R2] [M, E]' Rw x2 // done"
    names = call("parse", text)
    assert len(names) == 8 + 3 + 4 + 2
    assert call("to_text", text) == " ".join(names) == call("to_text", names)
    for moves in (text, names, tuple(names), StringVector(names), StringVector(names).this):
        assert call("invert", moves) == call("invert", names)
        assert len(call("simplify", moves)) <= len(names)
        assert call("apply", scrambled(), moves) == scrambled().apply_moves(StringVector(names))
    for bad in ("R Q", "(R", "R''", "[R U]", "(" * 200 + ")" * 200, "(R)100001"):
        raises(ValueError, "parse", bad, starts="column ")
        for name in ("to_text", "invert", "simplify"):
            raises(ValueError, name, bad, starts="column ")
        raises(ValueError, "apply", scrambled(), bad, starts="column ")
    raises(TypeError, "parse", b"R", text="parse() argument 'text' must be str, not bytes")
    raises(TypeError, "parse", names, text="parse() argument 'text' must be str, not list")
    raises(ValueError, "parse", "R\udc80")

    class Broken:
        def __len__(self):
            return 1

        def __getitem__(self, i):
            raise RuntimeError("broken")

    for bad, error in ((["R", "R3"], ValueError), (["R", None], TypeError), (b"R", TypeError),
                       (None, TypeError), (5, TypeError), ({"R": 1}, TypeError), (Broken(), RuntimeError),
                       (["\udc80"], ValueError), (StringVector(["R", "Q"]), ValueError)):
        for name in ("to_text", "invert", "simplify"):
            raises(error, name, bad)
        raises(error, "apply", scrambled(), bad)
    refuses_non_cubes("apply", "R")
    raises(TypeError, "apply", scrambled())
    assert call("_move_names", "apply_batch", text) == names == call("_move_names", "apply_batch", tuple(names))
    for bad, error in (({"R", "U"}, TypeError), (iter(names), TypeError), ("R Q", ValueError)):
        raises(error, "_move_names", "apply_batch", bad)
    raises(TypeError, "_move_names", "apply_batch", 5, starts="apply_batch() argument 'moves' must be")


# ----- Solver ----------------------------------------------------------------
# The first call builds the tables: under valgrind that takes a while, and the
# searches after it run on the tables built.


def exercise_solver():
    assert call("_prepare") is None
    cube = scrambled()
    names = call("_solve", cube, 21, -1.0)
    assert len(names) <= 21 and cube.apply_moves(StringVector(names)).isSolved()
    assert zelmo_toolkit.solve(cube) == names
    assert call("_solve", zelmo.Cube().X(), 0, -1.0) == []
    short = zelmo.Cube().R().U().F_prime()
    assert len(zelmo_toolkit.solve(short, timeout=60)) == 3  # proven shortest, no wait
    raises(ValueError, "_solve", short, 2, -1.0, text="no solution of at most 2 moves exists (no time budget)")
    raises(ValueError, "_solve", cube, 21, 0.0,
           text="no solution of at most 21 moves found within the time budget of 0 s")
    raises(ValueError, "_solve", cube, -1, -1.0, text="solve: max_length must be 0 or more")
    raises(ValueError, "_solve", cube, 21, float("nan"), text="solve: timeout must be 0 or more seconds")
    raises(OverflowError, "_solve", cube, 2**40, -1.0)
    for bad in ("21", None, 21.5):
        raises(TypeError, "_solve", cube, bad, -1.0)
    raises(TypeError, "_solve", cube, 21, "1")
    raises(TypeError, "_solve", cube, 21)
    raises(TypeError, "_prepare", 1)
    refuses_non_cubes("_solve", 21, -1.0)
    refuses_options(zelmo_toolkit.solve, cube, (({"max_length": True}, TypeError), ({"max_length": -5}, ValueError),
                                               ({"timeout": "1"}, TypeError), ({"timeout": -1}, ValueError)))
    assert len(zelmo_toolkit.solve(cube, max_length=10**30)) <= 30
    exercise_cache_errors()


def exercise_cache_errors():
    """The cache file's refusals only: building its table under valgrind or
    ASan would take minutes. A folder that does not exist fails before."""
    zelmo_toolkit.prepare(cache=None)
    with tempfile.TemporaryDirectory() as folder:
        missing = os.path.join(folder, "missing", "solver.tables")
        raises(FileNotFoundError, "_prepare_cache", missing,
               text=f"[Errno 2] No such file or directory: {missing!r}")
        raises(FileNotFoundError, "_prepare_cache", os.fsencode(missing) + b"\xff")
        fifo = os.path.join(folder, "a fifo")
        os.mkfifo(fifo)
        raises(OSError, "_prepare_cache", fifo, text=f"[Errno 22] Invalid argument: {fifo!r}")
        try:
            zelmo_toolkit.prepare(cache=pathlib.Path(missing))
        except FileNotFoundError as error:
            assert error.filename == missing, error.filename
        else:
            raise AssertionError("prepare took a file in a missing folder")
    for bad, error in (("", ValueError), (b"", ValueError), ("a\0b", ValueError), (5, TypeError),
                       (None, TypeError)):
        raises(error, "_prepare_cache", bad)
    raises(TypeError, "_prepare_cache")
    try:
        zelmo_toolkit.prepare(cache=5)
    except TypeError:
        pass
    else:
        raise AssertionError("prepare took 5 as a cache")


# ----- Optimal solving -------------------------------------------------------


def exercise_optimal():
    """On the small flip-slice table: the others take seconds to build here."""
    memory = call("_optimal_table_bytes", 0)
    assert call("_optimal_table_bytes", 2) > call("_optimal_table_bytes", 1) > memory
    assert call("_prepare_optimal", None, memory) is None
    short = zelmo.Cube().R().U().F_prime()
    solutions = call("_solve_optimal", short, -1.0, 2, 5)
    assert solutions and all(len(s) == 3 and short.apply_moves(StringVector(s)).isSolved() for s in solutions)
    assert call("_solve_optimal", zelmo.Cube().X(), -1.0, 1, 1) == [[]]
    assert call("_solve_optimal", scrambled(), 0.0, 1, 1) >= 0  # stopped at once: the length proved
    raises(ValueError, "_solve_optimal", short, -1.0, 1, 0, text="solve_optimal: count must be 1 or more")
    raises(ValueError, "_solve_optimal", short, float("nan"), 1, 1)
    raises(TypeError, "_solve_optimal", short, -1.0, "1", 1)
    raises(TypeError, "_solve_optimal", short)
    refuses_non_cubes("_solve_optimal", -1.0, 1, 1)
    raises(ValueError, "_prepare_optimal", None, memory - 1)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "optimal.tables")
        assert call("_prepare_optimal", path, memory) is None
        assert call("_prepare_optimal", os.fsencode(path), memory) is None
        missing = os.path.join(folder, "missing", "optimal.tables")
        raises(FileNotFoundError, "_prepare_optimal", missing, memory,
               text=f"[Errno 2] No such file or directory: {missing!r}")
    for bad, error in (("", ValueError), ("a\0b", ValueError), (5, TypeError)):
        raises(error, "_prepare_optimal", bad, memory)
    try:
        zelmo_toolkit.solve_optimal(scrambled(), timeout=0)
    except zelmo_toolkit.NoSolution as stopped:
        assert stopped.proved >= 0
    else:
        raise AssertionError("solve_optimal went past its timeout")


# ----- Scrambles -------------------------------------------------------------


def exercise_scrambles():
    last = 2**64 - 1
    assert call("to_facelets", call("_random_cube", last)) == call(
        "to_facelets", zelmo_toolkit.random_cube(last))
    assert call("apply", zelmo.Cube(), call("_scramble", 5)) == zelmo_toolkit.random_cube(5)

    class Index:
        def __index__(self):
            raise RuntimeError("no index")

    for name in ("_random_cube", "_scramble"):
        for bad in ("1", None, 1.5, True, zelmo.Cube()):
            raises(TypeError, name, bad, starts=f"{name[1:]}() argument 'seed' must be an int or None, not ")
        for bad in (-1, 2**64, 2**200):
            raises(ValueError, name, bad, starts=f"{name[1:]}() argument 'seed' must be from 0 to 2**64 - 1")
        raises(RuntimeError, name, Index(), text="no index")
        raises(TypeError, name)
        raises(TypeError, name, 1, 2)


# ----- Batch moves -----------------------------------------------------------
# Buffers without NumPy (array.array, memoryview, bytes), so that every C path
# runs under valgrind and ASan and NumPy's own extension stays out of it.


def word_rows(words, count):
    return array.array("I", words * count)


def refused_batch(error, words, states, moves=("R",), threads=1):
    before = None if states is None or isinstance(states, list) else memoryview(states).tobytes()
    try:
        zelmo_toolkit.apply_batch(states, moves, threads=threads)
    except error as raised:
        assert words in str(raised), (words, str(raised))
    else:
        raise AssertionError(f"apply_batch did not raise {error.__name__} ({words})")
    assert before is None or memoryview(states).tobytes() == before, words


def exercise_batch():
    solved = call("faces", zelmo.Cube())
    turned = call("faces", zelmo.Cube().R().U())
    # Move by move (few rows), compiled, compiled on threads; zero rows.
    for count, threads in ((0, 1), (1, 1), (7, 3), (300, 1), (9000, 3)):
        states = word_rows(solved, count)
        assert call("_apply_batch", states, ["R", "U"], threads) is None
        assert list(states) == list(turned) * count
        zelmo_toolkit.apply_batch(states, "U' R'", threads=threads)
        assert list(states) == list(solved) * count
    zelmo_toolkit.apply_batch(word_rows(solved, 2), [])
    zelmo_toolkit.apply_batch(word_rows(solved, 300), "R", threads=2**80)

    for error, words, states in (
        (ValueError, "read-only", bytes(24)),
        (ValueError, "read-only", memoryview(word_rows(solved, 2)).toreadonly()),
        (ValueError, "C-contiguous", memoryview(word_rows(solved, 2))[::2]),
        (ValueError, "multiple of 6", array.array("I", [0] * 7)),
        (ValueError, "multiple of 6", array.array("I", [0] * 5)),
        (ValueError, "aligned", memoryview(bytearray(52))[2:50].cast("I")),
        (TypeError, "32-bit unsigned", array.array("i", [0] * 6)),
        (TypeError, "32-bit unsigned", array.array("d", [0] * 6)),
        (TypeError, "32-bit unsigned", bytearray(24)),
        (TypeError, "buffer of 32-bit", [0] * 6),
        (TypeError, "buffer of 32-bit", None),
    ):
        refused_batch(error, words, states)
    for error, words, moves in (
        (ValueError, "invalid move name 'R3' at index 1", ["R", "R3"]),
        (ValueError, "invalid move name 'R\\x00' at index 0", ["R\0"]),
        (ValueError, "invalid move name", ["\ud800"]),
        (ValueError, "column", "R Q"),
        (TypeError, "apply_batch() argument 'moves' must hold move names (str), not int", ["R", 5]),
        (TypeError, "not bytes", b"R"),
        (TypeError, "sequence of move names", None),
    ):
        refused_batch(error, words, word_rows(solved, 300), moves)
    for error, words, threads in (
        (ValueError, "at least 1", 0),
        (ValueError, "at least 1", -(2**80)),
        (TypeError, "must be an int", 1.0),
        (TypeError, "must be an int", None),
    ):
        refused_batch(error, words, word_rows(solved, 2), threads=threads)
    for names in (None, ("R",), "R"):
        raises(TypeError, "_apply_batch", word_rows(solved, 1), names, 1,
               starts="move names must be a list of str")

    # The C halves of the functions that make NumPy arrays.
    mask = call("_solved_mask", memoryview(array.array("I", solved + turned)).toreadonly())
    assert isinstance(mask, bytearray) and list(mask) == [1, 0]
    assert call("_solved_mask", word_rows(solved, 0)) == bytearray()
    random_rows = word_rows(solved, 3)
    assert call("_random_states", random_rows, 7) is None
    assert tuple(random_rows[:6]) == call("faces", call("_random_cube", 7))
    raises(ValueError, "_random_states", word_rows(solved, 1), -1)
    raises(ValueError, "_random_states", word_rows(solved, 1), 2**64)
    raises(TypeError, "_random_states", word_rows(solved, 1), None)
    raises(ValueError, "_random_states", bytes(24), 7, starts="random_states() argument 'states' is read-only")
    assert call("_rows", array.array("I", solved + turned), "to_cubes") == [solved, turned]
    assert [call("faces", c) for c in zelmo_toolkit.to_cubes(array.array("I", turned))] == [turned]
    try:
        zelmo_toolkit.to_cubes(array.array("I", [0] * 6))
    except ValueError:
        pass
    else:
        raise AssertionError("to_cubes took a row of zeros")
    for bad, error in ((array.array("I", [0] * 5), ValueError), (bytearray(24), TypeError),
                       (None, TypeError)):
        raises(error, "_solved_mask", bad)
        raises(error, "_rows", bad, "to_cubes")


# ----- Learners ----------------------------------------------------------------
# The C halves, on buffers without NumPy as above.


def exercise_learn():
    face_turns = call("_face_turns")
    assert tuple(face_turns) == zelmo_toolkit.FACE_TURNS and len(face_turns) == 18
    solved = call("faces", zelmo.Cube())
    assert call("_row_count", word_rows(solved, 3), "expand") == 3
    raises(ValueError, "_row_count", array.array("I", [0] * 5), "expand",
           starts="expand() argument 'states' must hold a multiple of 6")
    # Every action type; few rows, and enough for three threads.
    for code in "bBhHiIlLqQ":
        for count, threads in ((0, 1), (5, 1), (9000, 3)):
            states = word_rows(solved, count)
            actions = array.array(code, [3] * count)  # R
            assert call("_step_batch", states, actions, face_turns, threads) is None
            assert list(states[:6]) == list(call("faces", zelmo.Cube().R()))[: 6 * min(count, 1)]
    states = word_rows(solved, 2)
    for bad, error, starts in (
        (array.array("i", [0]), ValueError, "actions holds 1 entries for 2 rows"),
        (array.array("i", [0, 18]), ValueError, "actions[1] is 18"),
        (array.array("q", [-1, 0]), ValueError, "actions[0] is -1"),
        (array.array("d", [0, 0]), TypeError, "step_batch() argument 'actions' must hold integers"),
        (memoryview(array.array("i", [0, 0])).cast("B").cast("i", (1, 2)), ValueError, "step_batch() argument 'actions' must be one-dim"),
        (memoryview(array.array("i", [0] * 4))[::2], ValueError, "step_batch() argument 'actions' must be C-contiguous"),
        (memoryview(bytearray(9))[1:].cast("q"), ValueError, "step_batch() argument 'actions' must be aligned to 8 bytes"),
        ([0, 0], TypeError, "step_batch() argument 'actions' must be a one-dimensional buffer"),
    ):
        raises(error, "_step_batch", states, bad, face_turns, 1, starts=starts)
    raises(ValueError, "_step_batch", states, array.array("i", [0, 0]), ["U", "Q"], 1,
           text="invalid move name 'Q' at index 1")
    raises(ValueError, "_step_batch", bytes(48), array.array("i", [0, 0]), face_turns, 1,
           starts="step_batch() argument 'states' is read-only")
    raises(ValueError, "_step_batch", states, array.array("i", [0, 0]), face_turns, 0,
           starts="step_batch() argument 'threads' must be")
    raises(TypeError, "_step_batch", states, array.array("i", [0, 0]), ("U",), 1, starts="move names must be")
    assert list(states) == list(solved) * 2

    children = array.array("I", [0] * (6 * 2 * 3))
    assert call("_expand", states, ["R", "U", "F'"], children) is None
    assert tuple(children[6:12]) == call("faces", zelmo.Cube().U())
    raises(ValueError, "_expand", states, ["R"], children, starts="children holds 36 items, not 12")
    raises(ValueError, "_expand", states, ["R"], bytes(48), starts="expand() argument 'out' is read-only")
    raises(ValueError, "_expand", states, ["Q"], array.array("I", [0] * 12), starts="invalid move name")

    walk_states, walk_actions = array.array("I", [0] * (6 * 3 * 4)), array.array("B", [0] * 12)
    assert call("_random_walks", walk_states, walk_actions, 4, face_turns, 7) is None
    assert len(set(walk_actions)) > 1 and all(a < 18 for a in walk_actions)
    raises(ValueError, "_random_walks", walk_states, walk_actions, 4, ["R", "R2"], 7, starts="no move of the list")
    raises(ValueError, "_random_walks", walk_states, walk_actions, 5, face_turns, 7, starts="states holds")
    raises(ValueError, "_random_walks", walk_states, walk_actions, 4, face_turns, -1,
           starts="random_walks() argument 'seed' must be")
    raises(TypeError, "_random_walks", walk_states, array.array("b", [0] * 12), 4, face_turns, 7,
           starts="random_walks() argument 'actions' must hold items of one of the formats 'B'")
    starts = word_rows(solved, 2)
    for turns in (-1, 0, 3):
        assert call("_starting_states", starts, array.array("Q", [5, 6]), turns, face_turns) is None
    walk = array.array("I", [0] * 18)
    call("_random_walks", walk, array.array("B", [0] * 3), 3, face_turns, 6)
    assert starts[6:] == walk[12:]
    raises(TypeError, "_starting_states", starts, array.array("I", [5, 6]), -1, face_turns,
           starts="starting_states() argument 'seeds' must hold items of one of the formats 'QL'")
    raises(ValueError, "_starting_states", starts, array.array("Q", [5]), -1, face_turns, starts="words holds")

    rows = array.array("I", call("faces", scrambled()) + call("faces", zelmo.Cube().X()))
    codes, faces_out = bytearray(108), bytearray(108)
    assert call("_stickers", rows, codes) is None and call("_facelet_rows", rows, faces_out) is None
    assert bytes(codes[:54]).translate(bytes.maketrans(bytes(range(8)), b"?WYGBRO?")).decode() == call(
        "to_colors", scrambled())
    assert bytes(faces_out[:54]).translate(bytes.maketrans(bytes(range(7)), b"URFDLB?")).decode() == call(
        "to_facelets", scrambled())
    for code, size in (("B", 648), ("f", 648), ("d", 648)):
        encoded = array.array(code, [0] * size)
        assert call("_one_hot", rows, encoded) is None and sum(encoded) == 108
    pieces = bytearray(960)
    assert call("_cubie_one_hot", rows, pieces) is None and sum(pieces) == 40
    raises(ValueError, "_cubie_one_hot", array.array("I", [0] * 6), bytearray(480), starts="row 0 is no real cube")
    for name in ("_stickers", "_facelet_rows", "_one_hot", "_cubie_one_hot"):
        raises(ValueError, name, rows, bytearray(7), starts="out holds 7 items")
        argument = f"{name[1:]}() argument"
        raises(ValueError, name, rows, bytes(960), starts=f"{argument} 'out' is read-only")
        raises(TypeError, name, rows, array.array("h", [0] * 648),
               starts=f"{argument} 'out' must hold items of one of the formats")
        raises(TypeError, name, None, bytearray(960), starts=f"{argument} 'states' must be a buffer")



# ----- Pictures --------------------------------------------------------------
# PNG goes through the rasteriser's own extension, which is no code of ours:
# png is left to the test suite.


def exercise_images():
    cube = scrambled()
    for view in ("net", "cube", "top"):
        for mask, arrows in (("ll", ""), ("f2l_2", "0 2;2 8 6;"), ("1" * 54, "4 0;")):
            text = call("_svg", cube, view, 40, mask, arrows, " ".join(["#abc"] * 6), "R U // <&>")
            assert text.startswith("<svg ") and "&lt;&amp;&gt;" in text
        assert 'data-sticker="U0"' in zelmo_toolkit.image(cube, view=view, colors={"U": "red"}).svg
    assert call("_color", "Orange") == "#ff5800"
    for bad in ("", "#12", "x" * 100, "\udc80"):
        raises(ValueError, "_color", bad)
    for arguments, starts in (
        (("side", 40, "oll", "", "", ""), "view must be"),
        (("cube", 0, "oll", "", "", ""), "size must be"),
        (("cube", 40, "f2l_9", "", "", ""), "mask must be"),
        (("cube", 40, "", "", "", ""), "mask must be"),
        (("cube", 40, "oll", "0;", "", ""), "arrows: arrow 1 has 1"),
        (("cube", 40, "oll", "0 2;;", "", ""), "arrows: arrow 2 has 0"),
        (("top", 40, "oll", "0 22;", "", ""), "arrows: arrow 1: F4 is not shown"),
        (("cube", 40, "oll", "", "#fff", ""), "colors: six colours"),
        (("cube", 40, "oll", "", "#fff " * 5 + "teal", ""), "colour must be"),
        (("cube", 40, "oll", "", "", "R Q"), "case: column 3"),
    ):
        raises(ValueError, "_svg", cube, *arguments, starts=starts)
    raises(TypeError, "_svg", cube, "cube", "40", "oll", "", "", "")
    refuses_non_cubes("_svg", "cube", 40, "oll", "", "", "")
    refuses_options(zelmo_toolkit.svg, cube, (({"size": True}, TypeError), ({"mask": [5]}, TypeError),
                                             ({"mask": ["X"]}, ValueError), ({"arrows": "U0"}, TypeError),
                                             ({"colors": {"Q": "red"}}, ValueError),
                                             ({"colors": [None] * 6}, TypeError), ({"case": b"R"}, TypeError)))

    names = ["R", "U", "R'", "U'"]
    for moves in ("(R U R' U')", names, tuple(names), StringVector(names)):
        page = call("_html_player", cube, moves, "top", "<T>", 60)
        assert page.count("<li>") == 4 and "&lt;T&gt;" in page
    for moves, view, size, error in (("R Q", "cube", 60, ValueError), (["R3"], "cube", 60, ValueError),
                                     (5, "cube", 60, TypeError), ("R", "side", 60, ValueError),
                                     ("R", "cube", 0, ValueError)):
        raises(error, "_html_player", cube, moves, view, "", size)
    refuses_non_cubes("_html_player", "R", "cube", "", 60)


# ----- Patterns and goals ------------------------------------------------------
# Small goals and move sets, so that the tables build in moments under
# valgrind: the cross with <R, U>, edge orientation; a goal cube only where it
# fails before any table is built (its answers go out as a pattern's do).

def exercise_patterns():
    cross = call("_pattern_text", "cross")
    assert call("_pattern_text", cross) == cross
    assert len(call("_pattern_and", "cross", "eo")) == 54
    assert call("_pattern_of", scrambled()) == call("to_facelets", scrambled())
    assert "dr" in call("_pattern_names")
    assert call("_matches", zelmo.Cube(), cross, False) and call("_matches", zelmo.Cube().X2(), cross, True)
    raises(ValueError, "_pattern_text", "crosss", starts="unknown pattern 'crosss'")
    raises(ValueError, "_pattern_text", cross[:10] + "\u00e9" + cross[11:], starts="column 11: '\u00e9'")
    raises(ValueError, "_pattern_and", cross, "U" * 54, starts="centre R4")
    raises(TypeError, "_pattern_text", b"cross")
    raises(TypeError, "_matches", zelmo.Cube(), cross)
    refuses_non_cubes("_pattern_of")
    cube = zelmo.Cube().R().U()
    assert call("_compose", zelmo.Cube().R(), zelmo.Cube().U()) == cube
    assert call("_inverse", cube) == zelmo.Cube().U_prime().R_prime()
    refuses_non_cubes("_inverse")
    assert call("_solve_to_pattern", cube, cross, 20, -1.0, 2, "R U", 0, False)[0] == ["R'"]
    assert call("_solve_to_pattern", cube, "eo", 20, 1.0, 1, "R U", 1, True) == [[]]
    raises(ValueError, "_solve_to_pattern", zelmo.Cube().F(), "eo", 0, -1.0, 1, "", 2, False,
           starts="no sequence of at most 0")
    raises(ValueError, "_solve_to_pattern", cube, cross, 20, -1.0, 1, "R X", 0, False, starts="moves: rotation X")
    raises(ValueError, "_solve_to_cube", cube, zelmo.Cube(), 20, -1.0, 1, "R x", 0, False, starts="moves: rotation X")
    raises(ValueError, "_solve_to_cube", cube, zelmo.Cube(), 20, -1.0, 1, "R (", 0, False, starts="column 3")
    refuses_non_cubes("_solve_to_pattern", cross, 20, -1.0, 1, "", 0, False)
    refuses_non_cubes("_solve_to_cube", zelmo.Cube(), 20, -1.0, 1, "", 0, False)
    for bad in [("cube", 20), (cross, "20"), (cross, 20, None)]:
        raises(TypeError, "_solve_to_pattern", cube, *bad)
    assert call("_subset_names")[0] == "ll"
    assert call("_matches", call("_subset_random_cube", 7, "oll"), "oll", False)
    assert call("_matches", call("apply", zelmo.Cube(), call("_subset_scramble", 7, "ll")), "f2l", False)
    raises(ValueError, "_subset_random_cube", 7, "pll", starts="unknown subset 'pll'")
    raises(ValueError, "_subset_scramble", 2**64, "ll")
    raises(TypeError, "_subset_scramble", 7, None)
    assert zelmo_toolkit.solve_to(cube, zelmo_toolkit.Pattern("cross") & "eo", moves="R U") == [["R'"]]


SECTIONS = [exercise_states, exercise_notation, exercise_solver, exercise_batch, exercise_scrambles,
            exercise_learn, exercise_images, exercise_patterns,
            exercise_optimal]


def main():
    for section in SECTIONS:
        section()
    assert zelmo_toolkit.apply is _zelmo_toolkit.apply
    assert not calls.missing(), f"not exercised: {calls.missing()}"
    gc.collect()


if __name__ == "__main__":
    main()
