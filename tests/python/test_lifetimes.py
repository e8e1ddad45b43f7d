"""What a call uses lives until it returns; iterators stay owned; interrupts pass.

Arguments reached through "this" may be temporaries, and Python code that
runs while one argument is converted may drop or destroy another. Each
probe that could read freed memory runs in a child interpreter.
"""

import pytest

import _zelmo
import zelmo
from support import assert_quiet_exit
from zelmo_strings import StringVector

LIFETIME_PROBES = {
    "temporaries_live_through_the_call": """
        import gc, _zelmo, zelmo
        from zelmo_strings import StringVector
        class Temporary:  # every attribute comes from a new object nothing else holds
            def __init__(self, make):
                self.make = make
            def __getattr__(self, name):
                return getattr(self.make(), name)
        class ThisProperty:
            def __init__(self, make):
                self.make = make
            @property
            def this(self):
                return self.make().this
        long_names = lambda: StringVector(["R"] * 64)
        for wrap in (Temporary, ThisProperty):
            turned = wrap(lambda: zelmo.Cube().R())
            assert zelmo.Cube().R() == turned and turned == zelmo.Cube().R()
            assert not (zelmo.Cube().R() != turned)
            assert zelmo.Cube.U(turned) == zelmo.Cube().R().U()
            assert zelmo.Cube(turned) == zelmo.Cube().R()
            assert str(zelmo.Cube.__str__(turned)) == str(zelmo.Cube().R())
            assert zelmo.Cube().apply_moves(wrap(long_names)).isSolved()
            assert list(StringVector(wrap(long_names))) == ["R"] * 64
            names = StringVector(["U"])
            names[0:1] = wrap(long_names)
            assert len(names) == 64
            assert _zelmo.SwigPyIterator_value(wrap(lambda: long_names().iterator())) == "R"
            it = long_names().iterator()
            assert _zelmo.SwigPyIterator_distance(it, wrap(lambda: it.copy())) == 0
            gc.collect()
    """,
    "destroyed_during_the_call_raises": """
        import _zelmo, _zelmo_strings, zelmo
        from zelmo_strings import StringVector
        def destroying(victim, destroy, target):
            class Destroying:
                def __getattr__(self, name):
                    destroy(victim)
                    return getattr(target, name)
            return Destroying()
        def raises(call, text):
            try:
                call()
            except TypeError as error:
                assert text in str(error), str(error)
            else:
                raise AssertionError(text)
        destroyed = "an argument was destroyed during the call"
        cube, names = zelmo.Cube(), StringVector(["R"])
        raises(lambda: cube.apply_moves(destroying(cube, _zelmo.delete_Cube, names)), destroyed)
        raises(lambda: cube.R(), "invalid null reference")
        names = StringVector(["R"])
        raises(lambda: zelmo.Cube().apply_moves(
            destroying(names, _zelmo_strings.delete_StringVector, names)), "invalid null reference")
        cube = zelmo.Cube()
        assert (cube == destroying(cube, _zelmo.delete_Cube, zelmo.Cube())) is False
        it = StringVector(["a", "b"]).iterator()
        raises(lambda: _zelmo.SwigPyIterator_distance(
            it, destroying(it, _zelmo.delete_SwigPyIterator, StringVector(["c"]).iterator())), destroyed)
        # An iterator asked of a temporary finds its vector through Python
        # code while it is compared or read.
        names = StringVector(["a" * 40, "b" * 40])
        walker = None
        sequence = destroying(None, lambda _: _zelmo.delete_SwigPyIterator(walker), names)
        walker = _zelmo_strings.StringVector_iterator(sequence)
        raises(lambda: _zelmo.SwigPyIterator_distance(walker, names.iterator()), destroyed)
        walker = _zelmo_strings.StringVector_iterator(sequence)
        raises(walker.value, destroyed)
        # Python code run while a key or a value is read, after the vector
        # itself was converted.
        class Index:
            def __init__(self, victim):
                self.victim = victim
            def __index__(self):
                _zelmo_strings.delete_StringVector(self.victim)
                return 0
        for operation in ("get", "set", "delete"):
            names = StringVector(["a" * 40, "b" * 40])
            key = Index(names)
            calls = {"get": lambda: names[key], "set": lambda: names.__setitem__(key, "c"),
                     "delete": lambda: names.__delitem__(key)}
            raises(calls[operation], destroyed)
        names = StringVector(["a" * 40, "b" * 40])
        def emptying():
            _zelmo_strings.delete_StringVector(names)
            yield "c"
        raises(lambda: names.__setitem__(slice(0, 1), emptying()), destroyed)
    """,
    "threads_switching_during_conversions": """
        import sys, threading, time, zelmo
        from zelmo_strings import StringVector
        sys.setswitchinterval(1e-6)
        class Slow:  # lets another thread call in while an argument is converted
            def __init__(self, make):
                self.make = make
            def __getattr__(self, name):
                time.sleep(0)
                return getattr(self.make(), name)
        failures = []
        def work():
            try:
                for _ in range(500):
                    assert zelmo.Cube().R() == Slow(lambda: zelmo.Cube().R())
                    assert zelmo.Cube().apply_moves(Slow(lambda: StringVector(["R"]))) == zelmo.Cube().R()
                    names = StringVector(["a", "b"])
                    names[0:1] = (n for n in ["c"] if time.sleep(0) is None)
                    assert list(names) == ["c", "b"]
            except BaseException as error:
                failures.append(error)
        threads = [threading.Thread(target=work) for _ in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        assert not failures, failures
    """,
    "iterators_stay_owned_after_every_step": """
        import gc, _zelmo
        from zelmo_strings import StringVector
        names = StringVector(["a" * 40, "b" * 40, "c" * 40])
        def iadd(it):
            it += 1
            return it
        def isub(it):
            it += 2
            it -= 1
            return it
        steps = [iadd, isub, lambda it: it.incr(), lambda it: it.incr(2).decr(),
                 lambda it: it.advance(1), lambda it: _zelmo.SwigPyIterator___iadd__(it.this, 1),
                 lambda it: _zelmo.SwigPyIterator___isub__(_zelmo.SwigPyIterator_incr(it, 2), 1)]
        for step in steps:
            it = names.iterator()
            alias, pointer = it, it.this
            stepped = step(it)
            assert stepped is it or stepped is pointer, step
            del it, stepped
            gc.collect()
            assert alias.value() == "b" * 40 and alias.thisown, step
            assert _zelmo.SwigPyIterator_value(pointer) == "b" * 40
        # + and - hand out copies that own themselves and keep the vector.
        it = StringVector(["p" * 40, "q" * 40]).iterator()
        ahead = it + 1
        del it
        gc.collect()
        assert ahead.value() == "q" * 40 and ahead.thisown
    """,
}


@pytest.mark.parametrize("code", LIFETIME_PROBES.values(), ids=LIFETIME_PROBES.keys())
def test_lifetime_probe(code):
    assert_quiet_exit(code)


def raising_this(error):
    class RaisingThis:
        @property
        def this(self):
            raise error

    return RaisingThis()


CUBE = zelmo.Cube()
LOOKUPS = {
    "move": lambda arg: _zelmo.Cube_R(arg),
    "compare": lambda arg: CUBE == arg,
    "compare_first": lambda arg: _zelmo.Cube___ne__(arg, CUBE),
    "copy": lambda arg: _zelmo.new_Cube(arg),
    "delete": lambda arg: _zelmo.delete_Cube(arg),
    "apply_moves": lambda arg: CUBE.apply_moves(arg),
    "swiginit": lambda arg: _zelmo.Cube_swiginit(arg, _zelmo.new_Cube()),
    "iterator": lambda arg: _zelmo.SwigPyIterator_value(arg),
    "iterator_step": lambda arg: _zelmo.SwigPyIterator_incr(arg, 1),
    "vector": lambda arg: StringVector(arg),
    "slice_value": lambda arg: StringVector(["a"]).__setitem__(slice(0, 1), arg),
}


@pytest.mark.parametrize("error", [KeyboardInterrupt, SystemExit, MemoryError])
@pytest.mark.parametrize("call", LOOKUPS.values(), ids=LOOKUPS.keys())
def test_interrupts_raised_in_a_this_lookup_pass_through(call, error):
    with pytest.raises(error):
        call(raising_this(error))


@pytest.mark.parametrize("call", [LOOKUPS["move"], LOOKUPS["apply_moves"]])
def test_other_errors_in_a_this_lookup_mean_no_pointer_object(call):
    with pytest.raises(TypeError, match="^in method 'Cube_"):
        call(raising_this(ValueError("not a cube")))
