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

import copy
import gc
import pickle

import _zelmo
import _zelmo_toolkit
import zelmo
import zelmo_toolkit
from zelmo_strings import StringVector

called = set()


def call(name, *args):
    called.add(name)
    return getattr(_zelmo_toolkit, name)(*args)


def raises(error, name, *args, text=None, starts=None):
    try:
        call(name, *args)
    except error as raised:
        message = str(raised)
        assert text is None or message == text, (name, message)
        assert starts is None or message.startswith(starts), (name, message)
    else:
        raise AssertionError(f"{name}{args!r} did not raise {error.__name__}")


def scrambled():
    return zelmo.Cube().apply_moves(StringVector("R U F' l2 M E' S X' b d2 Y".split()))


def deleted_cube():
    cube = zelmo.Cube().R()
    _zelmo.delete_Cube(cube)
    return cube


# Arguments no function taking a cube accepts, and how each is refused.
NOT_CUBES = [(5, "in method"), ("R", "in method"), (StringVector(["R"]), "in method"),
             (None, "invalid null reference"), (deleted_cube(), "invalid null reference")]


def refuses_non_cubes(name, *rest):
    for bad, starts in NOT_CUBES:
        raises(TypeError, name, bad, *rest, starts=starts)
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
            raises(TypeError, reader, bad, text=f"in method '{reader}', argument 1 of type 'str'")
        raises(ValueError, reader, "\udc80")
        for bad in ("", "U" * 53, solved[::-1], "x" * 54, "\u2b1c" * 54, solved + "\n"):
            raises(ValueError, reader, bad)
    raises(ValueError, "from_facelets", "R" + solved[1:], text="8 stickers are 'U', not 9")
    raises(ValueError, "from_net", "\n      ", starts="line 2, column 7: expected a sticker")
    for bad in (words[:5], words + (1,), None, "UFLRBD", words[:5] + (1.5,), iter(words)):
        raises(TypeError, "from_faces", bad, starts="face word")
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
    raises(TypeError, "parse", b"R", text="in method 'parse', argument 1 of type 'str'")
    raises(TypeError, "parse", names, text="in method 'parse', argument 1 of type 'str'")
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


SECTIONS = [exercise_states, exercise_notation]


def main():
    for section in SECTIONS:
        section()
    assert zelmo_toolkit.apply is _zelmo_toolkit.apply
    table = [name for name in vars(_zelmo_toolkit) if not name.startswith("__")]
    missing = [name for name in table if name not in called]
    assert not missing, f"not exercised: {missing}"
    gc.collect()


if __name__ == "__main__":
    main()
