"""Calls every function of _zelmo, its error paths and the companion vector.

Run by the valgrind-python gate (scripts/gates/valgrind-python.sh), which
needs every path that allocates, converts or frees to run at least once and
then to be released again, so that a leak or a bad access anywhere in the
module shows. It checks results as it goes, fails on the first surprise and
prints nothing: a line on stdout is itself a fault (SWIG's leak notice goes
there).

    PYTHONPATH=build/binding python scripts/gates/exercise_zelmo.py
"""

import gc

import _zelmo
import zelmo
from exercise_calls import Calls
from zelmo_strings import StringVector

OTHER_MEMBERS = ["isSolved", "toString", "state_array", "__str__", "__repr__"]
NOT_MOVES = set(OTHER_MEMBERS) | {"apply_moves", "__eq__", "__ne__", "swigregister", "swiginit"}
# The module's own table names the moves: every Cube_ function that is not
# one of the members above.
MOVES = [name[5:] for name in vars(_zelmo) if name.startswith("Cube_") and name[5:] not in NOT_MOVES]
assert len(MOVES) == 54, MOVES
calls = Calls(_zelmo)
call, raises = calls.call, calls.raises


def inverse(move):
    if move.endswith("2"):
        return move
    return move[:-6] if move.endswith("_prime") else move + "_prime"


def notation(move):
    return move.replace("_prime", "'")


def exercise_construction():
    bare = call("new_Cube")
    assert repr(bare).startswith("<Swig Object of type 'Cube *' at ")
    copy = call("new_Cube", zelmo.Cube().R())
    assert call("Cube_isSolved", bare) and not call("Cube_isSolved", copy)
    overloads = "Wrong number or type of arguments for overloaded function 'new_Cube'."
    for bad in (None, 5, [], bare.__class__):
        raises(TypeError, "new_Cube", bad, starts=overloads)
    raises(TypeError, "new_Cube", bare, bare,
           starts="new_Cube expected at most 1 arguments, got 2\nAdditional information:\n")

    # The proxy's own path: __init__ attaches a new_Cube result.
    empty = zelmo.Cube.__new__(zelmo.Cube)
    assert call("Cube_swiginit", empty, call("new_Cube")) is None
    assert empty.isSolved()
    # A second attach keeps the first cube; the second is freed with the proxy.
    turned = zelmo.Cube().U()
    call("Cube_swiginit", turned, call("new_Cube"))
    assert turned == zelmo.Cube().U()
    raises(TypeError, "Cube_swiginit", turned, text="swiginit expected 2 arguments, got 1")
    raises(AttributeError, "Cube_swiginit", 5, call("new_Cube"))

    assert call("delete_Cube", None) is None
    raises(TypeError, "delete_Cube", 5, text="in method 'delete_Cube', argument 1 of type 'Cube *'")
    for doomed in (bare, zelmo.Cube().F()):
        assert call("delete_Cube", doomed) is None
        assert call("delete_Cube", doomed) is None
        raises(TypeError, "Cube_R", doomed, starts="invalid null reference in method 'Cube_R'")
        assert call("Cube___eq__", doomed, zelmo.Cube()) is NotImplemented

    # Registering the classes again releases the earlier registration.
    assert call("Cube_swigregister", zelmo.Cube) is None
    assert call("SwigPyIterator_swigregister", zelmo.SwigPyIterator) is None
    assert type(zelmo.Cube().R()) is zelmo.Cube
    for name in ("Cube_swigregister", "SwigPyIterator_swigregister"):
        raises(TypeError, name, zelmo.Cube, zelmo.Cube)
        for bad in (5, None, zelmo.Cube()):
            raises(TypeError, name, bad, starts="swigregister() argument must be a class, not ")

    # A class naming no destructor: the module's own frees the objects.
    class Plain:
        pass
    call("Cube_swigregister", Plain)
    plain = zelmo.Cube().R()
    assert type(plain) is Plain and call("Cube_isSolved", plain) is False
    del plain
    call("Cube_swigregister", zelmo.Cube)


def exercise_moves():
    start = zelmo.Cube().apply_moves(StringVector("R U F' l2 M E' S X' b d2 Y".split()))
    before = str(start)
    nets = set()
    for move in MOVES:
        turned = call("Cube_" + move, start)
        assert type(turned) is zelmo.Cube
        assert call("Cube_" + inverse(move), turned) == start
        assert turned == start.apply_moves(StringVector([notation(move)])), move
        nets.add(str(turned))
        raises(TypeError, "Cube_" + move, 5,
               text=f"in method 'Cube_{move}', argument 1 of type 'Cube const *'")
        raises(TypeError, "Cube_" + move, None, starts="invalid null reference")
    assert len(nets) == len(MOVES) and str(start) == before


def exercise_sequences():
    cube = zelmo.Cube()
    six = StringVector(["R", "U", "R'", "U'"] * 6)
    assert call("Cube_apply_moves", cube, six).isSolved()
    assert call("Cube_apply_moves", cube, six.this).isSolved()
    assert call("Cube_apply_moves", cube, StringVector()) == cube
    for bad in ("Q", "U3", "", "U\u2019", "R U"):
        raises(ValueError, "Cube_apply_moves", cube, StringVector(["R", bad]),
               text=f"invalid move name {bad!r} at index 1")
    vector = "argument 2 of type 'std::vector< std::string > const &'"
    raises(TypeError, "Cube_apply_moves", cube, ["R"], text="in method 'Cube_apply_moves', " + vector)
    raises(TypeError, "Cube_apply_moves", cube, None,
           text="invalid null reference in method 'Cube_apply_moves', " + vector)
    raises(TypeError, "Cube_apply_moves", cube, text="Cube_apply_moves expected 2 arguments, got 1")
    raises(TypeError, "Cube_apply_moves", 5, six,
           text="in method 'Cube_apply_moves', argument 1 of type 'Cube *'")
    raises(TypeError, "Cube_apply_moves", None, six, starts="invalid null reference")
    raises(TypeError, "Cube_apply_moves", cube, six.iterator(), text="in method 'Cube_apply_moves', " + vector)
    assert cube.isSolved()


def exercise_queries():
    solved, turned = zelmo.Cube(), zelmo.Cube().R()
    assert call("Cube_isSolved", solved) is True and call("Cube_isSolved", turned) is False
    net = call("Cube_toString", turned)
    assert net == call("Cube___str__", turned) == call("Cube___repr__", turned)
    assert "\U0001f7e9" in net
    for _ in range(100):
        words = call("Cube_state_array", turned)
    assert repr(words).startswith("<Swig Object of type 'array< uint32_t,6 > *' at ")
    for member in OTHER_MEMBERS:
        kind = "Cube const *" if member == "state_array" else "Cube *"
        raises(TypeError, "Cube_" + member, 5,
               text=f"in method 'Cube_{member}', argument 1 of type '{kind}'")
        raises(TypeError, "Cube_" + member, None, starts="invalid null reference")
    raises(TypeError, "Cube_isSolved", words)

    assert call("Cube___eq__", solved, solved.X()) is True
    assert call("Cube___ne__", solved, solved.X()) is False
    assert call("Cube___ne__", solved, turned) is True
    for name in ("Cube___eq__", "Cube___ne__"):
        for args in ((solved, 5), (solved, None), (5, solved), (solved,), (solved, solved, solved)):
            assert call(name, *args) is NotImplemented, (name, args)


def exercise_iterators():
    # Only iterators that know their range: those of StringVector.iterator().
    names = StringVector(["a", "b", "c"])
    it = names.iterator()
    assert call("SwigPyIterator_value", it) == "a"
    assert call("SwigPyIterator_next", it) == "a"
    assert call("SwigPyIterator___next__", it) == "b"
    assert call("SwigPyIterator_previous", it) == "b"
    assert call("SwigPyIterator_incr", it) is not None and call("SwigPyIterator_value", it) == "c"
    call("SwigPyIterator_decr", it, 2)
    call("SwigPyIterator_incr", it, 1)
    call("SwigPyIterator_decr", it)
    call("SwigPyIterator_advance", it, 2)
    call("SwigPyIterator_advance", it, -1)
    assert call("SwigPyIterator_value", it) == "b"

    copy = call("SwigPyIterator_copy", it)
    assert call("SwigPyIterator_equal", it, copy) is True
    assert call("SwigPyIterator_distance", it, copy) == 0
    assert call("SwigPyIterator___eq__", it, copy) is True
    assert call("SwigPyIterator___ne__", it, copy) is False
    ahead = call("SwigPyIterator___add__", it, 1)
    assert call("SwigPyIterator_value", ahead) == "c"
    assert call("SwigPyIterator___sub__", ahead, it) == 1
    # SWIG 4.4 copies a bidirectional iterator as a forward-only one, so a
    # copy stepped back stops at once; nothing is read on the way.
    raises(StopIteration, "SwigPyIterator___sub__", ahead, 1)
    # += and -= step the iterator in place and return their argument, which
    # keeps owning it.
    fresh = names.iterator()
    stepped = call("SwigPyIterator___iadd__", fresh, 2)
    assert stepped is fresh and fresh.thisown
    assert call("SwigPyIterator_value", stepped) == "c"
    assert call("SwigPyIterator___isub__", stepped, 1) is fresh
    assert call("SwigPyIterator_value", fresh) == "b"

    # Failed steps keep the receiver's ownership, and + and - free their copy.
    for name in ("SwigPyIterator___iadd__", "SwigPyIterator___isub__",
                 "SwigPyIterator___add__", "SwigPyIterator___sub__"):
        raises(StopIteration, name, fresh_copy := names.iterator(), 9)
        assert fresh_copy.thisown, name
    raises(TypeError, "SwigPyIterator___iadd__", fresh_copy, "x")
    assert fresh_copy.thisown
    # incr, decr and advance return their argument, which outlives the call.
    kept = call("SwigPyIterator_incr", StringVector(["p", "q"]).iterator(), 1)
    gc.collect()
    assert call("SwigPyIterator_value", kept) == "q"
    assert call("SwigPyIterator_decr", kept) is kept and call("SwigPyIterator_advance", kept, 1) is kept
    assert StringVector(["p", "q"]).iterator().incr().value() == "q"

    for name in ("SwigPyIterator___eq__", "SwigPyIterator___ne__",
                 "SwigPyIterator___add__", "SwigPyIterator___sub__"):
        assert call(name, it, "x") is NotImplemented, name
    for name in ("SwigPyIterator___iadd__", "SwigPyIterator___isub__", "SwigPyIterator_advance"):
        raises(TypeError, name, it, "x", text=f"in method '{name}', argument 2 of type 'ptrdiff_t'")
    raises(TypeError, "SwigPyIterator_incr", it, -1, starts="Wrong number or type of arguments")
    raises(TypeError, "SwigPyIterator_decr", it, 1, 2, starts="SwigPyIterator_decr expected at most 2")

    # Past either end: StopIteration, never a read outside the vector.
    end = names.iterator()
    call("SwigPyIterator_incr", end, 3)
    for name in ("SwigPyIterator_value", "SwigPyIterator_next", "SwigPyIterator___next__"):
        raises(StopIteration, name, end)
    raises(StopIteration, "SwigPyIterator_incr", end)
    raises(StopIteration, "SwigPyIterator_previous", names.iterator())
    raises(StopIteration, "SwigPyIterator_decr", names.iterator(), 1)
    assert list(names.iterator()) == ["a", "b", "c"]

    # Iterators of two vectors have no distance.
    others = StringVector(["z"])
    for name in ("SwigPyIterator_distance", "SwigPyIterator___sub__"):
        raises(RuntimeError, name, it, others.iterator(), text="iterators of different sequences")
    assert call("SwigPyIterator_equal", it, others.iterator()) is False

    # An iterator whose vector changed reads nothing.
    changed = StringVector(["k" * 40])
    stale = changed.iterator()
    for _ in range(32):
        changed.append("m" * 40)
    for name in ("SwigPyIterator_value", "SwigPyIterator_next"):
        raises(RuntimeError, name, stale, text="StringVector changed during iteration")

    raises(TypeError, "SwigPyIterator_value", 5,
           text="in method 'SwigPyIterator_value', argument 1 of type 'swig::SwigPyIterator const *'")
    raises(TypeError, "SwigPyIterator_copy", zelmo.Cube(), starts="in method 'SwigPyIterator_copy'")
    raises(TypeError, "delete_SwigPyIterator", 5, starts="in method 'delete_SwigPyIterator'")
    assert call("delete_SwigPyIterator", copy) is None
    assert call("delete_SwigPyIterator", copy) is None
    raises(TypeError, "SwigPyIterator_value", copy, starts="invalid null reference")


def exercise_vector():
    # The StringVector operations a caller builds move lists with, in the
    # forms that check their indices.
    moves = StringVector()
    assert not moves and len(moves) == 0 and moves.empty()
    moves.append("R")
    moves.push_back("U")
    moves.append("U")
    assert list(moves) == ["R", "U", "U"] and moves.size() == 3
    moves[2] = "R'"
    moves.append("U'")
    assert tuple(moves) == ("R", "U", "R'", "U'")
    assert zelmo.Cube().apply_moves(StringVector(list(moves) * 6)).isSolved()
    assert list(moves[1:3]) == ["U", "R'"] and moves[-1] == "U'"
    moves[0:2] = StringVector(["F", "F"])
    del moves[0:2]
    assert list(moves) == ["R'", "U'"]
    assert moves.pop() == "U'" and len(moves) == 1
    del moves[0]
    for bad in (lambda: moves[0], moves.pop, lambda: moves.__delitem__(5)):
        try:
            bad()
        except IndexError:
            pass
        else:
            raise AssertionError(bad)
    moves.assign(3, "M2")
    moves.resize(5, "E")
    moves.resize(4)
    moves.reserve(64)
    assert moves.capacity() >= 64 and list(moves) == ["M2", "M2", "M2", "E"]
    other = StringVector(2)
    moves.swap(other)
    assert list(other) == ["M2", "M2", "M2", "E"] and list(moves) == ["", ""]
    copy = StringVector(other)
    other.clear()
    assert len(other) == 0 and len(copy) == 4
    assert zelmo.Cube().apply_moves(copy) == zelmo.Cube().M2().M2().M2().E()
    empty = StringVector()
    for member in (empty.front, empty.back, empty.pop_back):
        try:
            member()
        except IndexError:
            pass
        else:
            raise AssertionError(member)
    copy.pop_back()
    assert (copy.front(), copy.back(), len(copy)) == ("M2", "M2", 3)
    unicode = StringVector(["\u2019", "\U0001f7e9"])
    assert list(unicode) == ["\u2019", "\U0001f7e9"]
    for bad in (["R", 5], 5.5, [None]):
        try:
            StringVector(bad)
        except TypeError:
            pass
        else:
            raise AssertionError(bad)


class Temporary:
    """Every attribute comes from a new object that nothing else holds."""

    def __init__(self, make, before=lambda: None):
        self.make, self.before = make, before

    def __getattr__(self, name):
        self.before()
        return getattr(self.make(), name)


def refused(error, call):
    try:
        call()
    except error:
        return
    raise AssertionError(f"{call} did not raise {error.__name__}")


def exercise_hostile_arguments():
    # Temporaries live through the call; an argument destroyed while another
    # is converted makes the call fail.
    turned = Temporary(lambda: zelmo.Cube().R())
    assert zelmo.Cube().R() == turned and zelmo.Cube.U(turned) == zelmo.Cube().R().U()
    assert zelmo.Cube().apply_moves(Temporary(lambda: StringVector(["R"] * 8))) == zelmo.Cube().R2().R2()
    victim = zelmo.Cube()
    refused(TypeError, lambda: victim.apply_moves(
        Temporary(lambda: StringVector(["R"]), lambda: _zelmo.delete_Cube(victim))))
    # An interrupt raised while "this" is looked up passes through.
    class Interrupting:
        @property
        def this(self):
            raise KeyboardInterrupt
    refused(KeyboardInterrupt, lambda: zelmo.Cube() == Interrupting())
    refused(KeyboardInterrupt, lambda: StringVector(Interrupting()))
    # Pointer objects: none made by hand, no chain joined, no loop followed.
    kind = type(zelmo.Cube().this)
    refused(TypeError, kind)
    refused(TypeError, lambda: type("Sub", (kind,), {}))
    head, tail, other = zelmo.Cube(), zelmo.Cube(), zelmo.Cube()
    head.this.append(tail.this)
    refused(ValueError, lambda: tail.this.append(other.this))
    refused(ValueError, lambda: other.this.append(head.this))
    looping = zelmo.Cube()
    looping.this = looping
    refused(TypeError, lambda: StringVector(looping))


def exercise_vector_slices():
    # Every form of item access, against a list, and one-pass iterables.
    bounds = [None, -4, -1, 0, 2, 5, 2**100, -(2**100)]
    start = ["a" * 40, "b" * 40, "c" * 40]
    for key in [slice(i, j, k) for i in bounds for j in bounds for k in bounds + [0]] + [1, -1, 7, "x"]:
        for operation in (lambda s: s[key], lambda s: s.__delitem__(key),
                          lambda s: s.__setitem__(key, (n for n in ["x" * 40, "y"]))):
            outcomes = []
            for target in (StringVector(start), list(start)):
                try:
                    result = operation(target)
                except (TypeError, ValueError, IndexError) as error:
                    result = type(error)
                outcomes.append((list(result) if isinstance(result, StringVector) else result, list(target)))
            if not isinstance(key, slice) and outcomes[1][0] is None:
                continue  # a list takes a generator as one item, a StringVector a str only
            assert outcomes[0] == outcomes[1], (key, outcomes)
    names = StringVector(start)
    assert list(names.__getslice__(0, 2)) == start[:2]
    names.__setslice__(0, 1, iter(["z"]))
    names.__delslice__(1, 2)
    assert list(names) == ["z", start[2]]


def main():
    exercise_construction()
    exercise_moves()
    exercise_sequences()
    exercise_queries()
    exercise_iterators()
    exercise_vector()
    exercise_hostile_arguments()
    exercise_vector_slices()
    table = [name for name in vars(_zelmo) if not name.startswith("__")]
    assert len(table) == 84, len(table)
    assert not calls.missing(), f"not exercised: {calls.missing()}"
    gc.collect()


if __name__ == "__main__":
    main()
