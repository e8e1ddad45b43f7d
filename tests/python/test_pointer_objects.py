"""Pointer objects: none made by hand, no chain joined or unbounded, no loop.

Each probe runs in a child interpreter, with a timeout for the ones that
used to hang.
"""

import pytest

from support import assert_quiet_exit

PROBES = {
    "no_pointer_object_made_by_hand": """
        import copy, pickle, zelmo
        from zelmo_strings import StringVector
        kinds = {type(zelmo.Cube().this), type(StringVector().this),
                 type(StringVector(["a"]).iterator().this), type(zelmo.Cube().state_array())}
        assert len(kinds) == 2, kinds  # one type per module
        made = [lambda t: t(), lambda t: t.__new__(t), lambda t: object.__new__(t),
                lambda t: copy.copy(zelmo.Cube().this), lambda t: pickle.loads(pickle.dumps(zelmo.Cube().this))]
        for kind in kinds:
            for make in made:
                try:
                    make(kind)
                except TypeError:
                    pass
                else:
                    raise AssertionError((kind, make))
            try:
                class Sub(kind):
                    pass
            except TypeError:
                pass
            else:
                raise AssertionError(kind)
            for name in ("append", "__repr__", "own"):
                try:
                    setattr(kind, name, print)
                except TypeError:
                    pass
                else:
                    raise AssertionError(name)
        class Plain:
            pass
        try:
            zelmo.Cube().this.__class__ = Plain
        except TypeError:
            pass
        else:
            raise AssertionError("__class__")
        assert zelmo.Cube().R() == zelmo.Cube().R()
    """,
    "chains_grow_at_their_head_alone": """
        import gc, zelmo, _zelmo
        from zelmo_strings import StringVector
        def refused(call):
            try:
                call()
            except (TypeError, ValueError):
                return True
            return False
        a, b, c = zelmo.Cube(), zelmo.Cube(), zelmo.Cube()
        a.this.append(b.this)
        assert refused(lambda: b.this.append(c.this))      # inside a chain
        assert refused(lambda: c.this.append(a.this))      # a chain's head
        assert refused(lambda: c.this.append(a.this.next()))
        assert refused(lambda: c.this.append(StringVector().this))  # another module's
        # Re-initialising a proxy whose "this" is an inner link.
        inner = zelmo.Cube.__new__(zelmo.Cube)
        inner.this = a.this.next()
        assert refused(inner.__init__)
        # Joining short chains end to end, the way 300 000 links were built.
        heads, tails = [], []
        for _ in range(2000):
            head, tail = zelmo.Cube(), zelmo.Cube()
            head.this.append(tail.this)
            if tails:
                assert refused(lambda: tails[-1].this.append(head.this))
                assert refused(lambda: tails[-1].this.append(zelmo.Cube().this))
            heads.append(head)
            tails.append(tail)
        # A link whose predecessor is gone heads a chain of its own.
        del heads[-1], head
        tails[-1].this.append(zelmo.Cube().this)
        assert repr(a.this).count("Swig Object") == 2
        grown = zelmo.Cube()
        while not refused(grown.__init__):
            pass
        assert repr(grown.this).count("Swig Object") == 1024
        del a, b, c, inner, heads, tails, grown
        gc.collect()
    """,
    "a_this_that_leads_back_to_itself_is_refused_at_once": """
        import zelmo
        from zelmo_strings import StringVector
        looping_cube = zelmo.Cube()
        looping_cube.this = looping_cube
        looping_vector = StringVector(["a"])
        looping_vector.this = looping_vector
        class Itself:
            @property
            def this(self):
                return self
        names = StringVector(["a", "b"])
        for looping in (looping_cube, looping_vector, Itself()):
            for call in (lambda: StringVector(looping), lambda: names.__setitem__(slice(0, 1), looping),
                         lambda: names.__setitem__(slice(None, None, 2), looping),
                         lambda: names.__setitem__(0, looping), lambda: zelmo.Cube().apply_moves(looping),
                         lambda: zelmo.Cube.R(looping), lambda: zelmo.Cube() == looping):
                try:
                    assert call() is False
                except TypeError:
                    pass
        assert list(names) == ["a", "b"]
    """,
}


@pytest.mark.parametrize("code", PROBES.values(), ids=PROBES.keys())
def test_pointer_object_probe(code):
    assert_quiet_exit(code, timeout=120)
