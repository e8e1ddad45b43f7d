"""Calls that would crash, leak or print without the binding's guards.

Each probe runs in a child interpreter: it must exit normally and print
nothing but its final "ok" (the runtime's leak notice goes to stdout).
"""

import os

import pytest

from support import assert_quiet_exit, rss_growth

PROBES = {
    "none_as_receiver": """
        import _zelmo, zelmo
        from support import MOVE_METHODS
        from zelmo_strings import StringVector
        members = MOVE_METHODS + ["isSolved", "toString", "state_array", "__str__", "__repr__"]
        calls = [("Cube_" + m, ()) for m in members] + [("Cube_apply_moves", (StringVector(),))]
        for name, rest in calls:
            try:
                getattr(_zelmo, name)(None, *rest)
            except TypeError as error:
                assert str(error).startswith(f"invalid null reference in method '{name}', argument 1")
            else:
                raise AssertionError(name)
        assert _zelmo.Cube___eq__(None, zelmo.Cube()) is NotImplemented
        assert _zelmo.Cube___ne__(None, zelmo.Cube()) is NotImplemented
    """,
    "none_as_iterator": """
        import _zelmo
        calls = [
            ("delete_SwigPyIterator",), ("SwigPyIterator_value",), ("SwigPyIterator_incr",),
            ("SwigPyIterator_incr", 1), ("SwigPyIterator_decr",), ("SwigPyIterator_decr", 1),
            ("SwigPyIterator_distance", None), ("SwigPyIterator_equal", None),
            ("SwigPyIterator_copy",), ("SwigPyIterator_next",), ("SwigPyIterator___next__",),
            ("SwigPyIterator_previous",), ("SwigPyIterator_advance", 1),
            ("SwigPyIterator___eq__", None), ("SwigPyIterator___ne__", None),
            ("SwigPyIterator___iadd__", 1), ("SwigPyIterator___isub__", 1),
            ("SwigPyIterator___add__", 1), ("SwigPyIterator___sub__", 1),
            ("SwigPyIterator___sub__", None),
        ]
        for name, *rest in calls:
            try:
                result = getattr(_zelmo, name)(None, *rest)
            except TypeError:
                continue
            assert result is None or result is NotImplemented, name
    """,
    "use_after_delete": """
        import gc, _zelmo, zelmo
        from support import MOVE_METHODS
        from zelmo_strings import StringVector
        cube, other, bare = zelmo.Cube().R(), zelmo.Cube(), _zelmo.new_Cube()
        iterator = StringVector(["a"]).iterator()
        for deleted in (cube, cube, bare, bare):
            assert _zelmo.delete_Cube(deleted) is None
        _zelmo.delete_SwigPyIterator(iterator)
        calls = [getattr(cube, m) for m in MOVE_METHODS + ["isSolved", "toString", "state_array"]]
        calls += [lambda: str(cube), lambda: zelmo.Cube(cube),
                  lambda: cube.apply_moves(StringVector(["U"])), lambda: _zelmo.Cube_R(bare),
                  lambda: _zelmo.SwigPyIterator_value(iterator)]
        for call in calls:
            try:
                call()
            except TypeError as error:
                assert "invalid null reference" in str(error)
            else:
                raise AssertionError(call)
        assert (cube == other) is False and (other != cube) is True
        del cube, bare, iterator
        gc.collect()
    """,
    "state_arrays_collected_quietly": """
        import _zelmo, zelmo
        cube = zelmo.Cube()
        for _ in range(10000):
            words = cube.state_array()
        del words
    """,
    "bad_move_name_never_crosses_as_cxx_exception": """
        import zelmo
        from zelmo_strings import StringVector
        try:
            zelmo.Cube().apply_moves(StringVector(["R", "Q"]))
        except ValueError:
            pass
        else:
            raise AssertionError
    """,
    "iterators_of_other_vectors_refused": """
        import _zelmo, _zelmo_strings
        from zelmo_strings import StringVector
        names, others = StringVector(["a", "b"]), StringVector(["c"])
        for compare in (_zelmo.SwigPyIterator_distance, _zelmo.SwigPyIterator___sub__):
            try:
                compare(names.iterator(), others.iterator())
            except RuntimeError as error:
                assert str(error) == "iterators of different sequences"
            else:
                raise AssertionError(compare)
        # One vector, reached through its proxy, its pointer object or a copy.
        same = [names.iterator(), _zelmo_strings.StringVector_iterator(names.this),
                names.iterator().copy()]
        assert [_zelmo.SwigPyIterator_distance(same[0], it) for it in same] == [0, 0, 0]
        assert _zelmo.SwigPyIterator___sub__(names.iterator().incr(), same[1]) == 1
    """,
    "string_vector_offers_only_checked_access": """
        import _zelmo, _zelmo_strings
        from zelmo_strings import StringVector
        gone = ["begin", "end", "rbegin", "rend", "insert", "erase", "get_allocator"]
        assert not [n for n in gone if hasattr(StringVector, n) or hasattr(_zelmo_strings, "StringVector_" + n)]
        empty = StringVector()
        for member in ("front", "back", "pop_back", "pop"):
            try:
                getattr(empty, member)()
            except IndexError:
                pass
            else:
                raise AssertionError(member)
            assert len(empty) == 0, member
        names = StringVector(["a", "b", "c"])
        assert (names.front(), names.back()) == ("a", "c")
        names.pop_back()
        it = names.iterator()
        assert list(it) == ["a", "b"] == list(names)
        try:
            _zelmo.SwigPyIterator_value(it)
        except StopIteration:
            pass
        else:
            raise AssertionError
    """,
    "iterator_of_a_changed_vector_reads_nothing": """
        import _zelmo, _zelmo_strings
        from zelmo_strings import StringVector
        changes = {
            "append": lambda v: [v.append("x" * 40) for _ in range(64)],
            "clear": lambda v: v.clear(),
            "reserve": lambda v: v.reserve(1000),
            "resize": lambda v: v.resize(1),
            "delete": _zelmo_strings.delete_StringVector,
        }
        for change, apply in changes.items():
            names = StringVector(["a" * 40, "b" * 40])
            it = names.iterator()
            it.incr()
            apply(names)
            for read in (it.value, it.next, it.previous, lambda: list(it)):
                try:
                    read()
                except RuntimeError as error:
                    assert str(error) == "StringVector changed during iteration"
                else:
                    raise AssertionError(change)
        names = StringVector(["a", "b"])
        it = names.iterator()
        names[0] = "c"
        assert list(it) == ["c", "b"]
    """,
    "swigregister_takes_classes_only": """
        import gc, _zelmo, zelmo
        from zelmo_strings import StringVector
        registers = {"Cube_swigregister": zelmo.Cube, "SwigPyIterator_swigregister": zelmo.SwigPyIterator}
        class DestroysFive:
            __swig_destroy__ = 5
        for name in registers:
            for bad in (5, None, zelmo.Cube(), DestroysFive):
                try:
                    getattr(_zelmo, name)(bad)
                except TypeError:
                    pass
                else:
                    raise AssertionError((name, bad))
        assert type(zelmo.Cube().R()) is zelmo.Cube
        assert type(StringVector(["a"]).iterator()).__name__ == "SwigPyIterator"
        # Whatever the class names, or if it names nothing, the objects are
        # freed by the module's own destructor: quietly, and only once.
        class Plain:
            pass
        class Printing:
            __swig_destroy__ = print
        for klass in (Plain, Printing):
            for name in registers:
                getattr(_zelmo, name)(klass)
            made = [zelmo.Cube().R(), StringVector(["a"]).iterator()]
            assert [type(m) for m in made] == [klass, klass]
            del made
            gc.collect()
        for name, klass in registers.items():
            getattr(_zelmo, name)(klass)
        assert type(zelmo.Cube().R()) is zelmo.Cube
    """,
    "failed_iterator_arithmetic_keeps_ownership": """
        import gc, _zelmo
        from zelmo_strings import StringVector
        names = StringVector(["a", "b"])
        # += and -= step the receiver itself, as far as it goes; + and - a copy.
        in_place = {"SwigPyIterator___iadd__": True, "SwigPyIterator___isub__": True,
                    "SwigPyIterator___add__": False, "SwigPyIterator___sub__": False}
        for name, moves in in_place.items():
            for step in (5, -5):
                it = names.iterator()
                try:
                    getattr(_zelmo, name)(it, step)
                except StopIteration:
                    pass
                else:
                    raise AssertionError((name, step))
                assert it.thisown, (name, step)
                assert moves or _zelmo.SwigPyIterator_value(it) == "a", (name, step)
        it = names.iterator()
        for name in ("SwigPyIterator___iadd__", "SwigPyIterator___isub__"):
            try:
                getattr(_zelmo, name)(it, "x")
            except TypeError:
                pass
            else:
                raise AssertionError(name)
            assert it.thisown, name
        del it
        gc.collect()
    """,
    "stepped_iterator_outlives_its_argument": """
        import gc, _zelmo
        from zelmo_strings import StringVector
        names = StringVector(["a", "b", "c"])
        steps = [
            (lambda it: _zelmo.SwigPyIterator_incr(it, 1), "b"),
            (lambda it: _zelmo.SwigPyIterator_incr(it), "b"),
            (lambda it: _zelmo.SwigPyIterator_advance(it, 2), "c"),
            (lambda it: _zelmo.SwigPyIterator_decr(_zelmo.SwigPyIterator_incr(it, 2)), "b"),
            (lambda it: _zelmo.SwigPyIterator_decr(_zelmo.SwigPyIterator_incr(it, 2), 2), "a"),
            (lambda it: it.incr(), "b"),
            (lambda it: it.advance(1).incr(), "c"),
            (lambda it: it.incr(2).decr(), "b"),
        ]
        for step, expected in steps:
            kept = step(StringVector(["a", "b", "c"]).iterator())
            gc.collect()
            assert _zelmo.SwigPyIterator_value(kept) == expected, expected
            it = names.iterator()
            assert step(it) is it
        del kept, it
        gc.collect()
    """,
    "pointer_object_chains": """
        import gc, _zelmo, zelmo
        cube, other = zelmo.Cube(), zelmo.Cube()
        for bad in (5, None, cube.this):
            try:
                _zelmo.Cube_swiginit(cube, bad)
            except (TypeError, ValueError):
                pass
            else:
                raise AssertionError(bad)
        for head, tail in ((cube, cube), (cube, other), (other, cube)):
            try:
                head.this.append(tail.this)
            except ValueError:
                pass
        assert repr(cube.this).count("Swig Object") == 2
        again = zelmo.Cube()
        count = 0
        try:
            while True:
                again.__init__()
                count += 1
        except ValueError:
            pass
        assert count == 1023
        repr(again.this)
        loop = zelmo.Cube()
        loop.this = loop
        empty = zelmo.Cube.__new__(zelmo.Cube)
        _zelmo.Cube_swiginit(empty, empty)
        for cube in (loop, empty):
            try:
                cube.R()
            except TypeError:
                pass
            else:
                raise AssertionError
        del cube, other, again, loop, empty
        gc.collect()
    """,
}


@pytest.mark.parametrize("code", PROBES.values(), ids=PROBES.keys())
def test_probe_exits_normally_and_quietly(code):
    assert_quiet_exit(code)


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="reads RSS from /proc")
def test_memory_stays_flat():
    moves, words = rss_growth(
        """
        import zelmo
        cube = zelmo.Cube()
        for _ in range(1000):
            cube = cube.R().state_array() and cube.R()
        """,
        """
        for _ in range(250000):
            cube = cube.R().U().F_prime().M2()
        """,
        """
        for _ in range(200000):
            cube.state_array()
        """,
    )
    # Leaking would cost at least 32 MB for the million cubes, 6 MB for the arrays.
    assert moves < 4 << 20
    assert words < 2 << 20
