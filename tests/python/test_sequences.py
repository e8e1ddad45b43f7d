"""StringVector from any iterable of str, and its items and slices as a list's.

The property tests compare every operation with the same one on a list:
the same result, or the same kind of exception, and the same contents
afterwards (nothing changes when it raises).
"""

import sys

import pytest
from hypothesis import given, settings, strategies as st

import zelmo
from support import assert_quiet_exit
from zelmo_strings import StringVector

MOVES = ["R", "U", "R'", "F2"]


class OnePass:
    """An iterable whose __iter__ hands out the same iterator every time."""

    def __init__(self, items):
        self.items = iter(items)

    def __iter__(self):
        return self.items


class OldProtocol:
    """Iterable through __getitem__ alone."""

    def __getitem__(self, index):
        return MOVES[index]


ITERABLES = {
    "list": lambda: list(MOVES),
    "tuple": lambda: tuple(MOVES),
    "generator": lambda: (m for m in MOVES),
    "iterator": lambda: iter(MOVES),
    "map": lambda: map(str, MOVES),
    "dict": lambda: dict.fromkeys(MOVES),
    "one_pass": lambda: OnePass(MOVES),
    "old_protocol": OldProtocol,
    "vector": lambda: StringVector(MOVES),
    "pointer_object": lambda: StringVector(MOVES).this,
}


@pytest.mark.parametrize("make", ITERABLES.values(), ids=ITERABLES.keys())
def test_any_iterable_of_str_converts_completely(make):
    assert list(StringVector(make())) == MOVES
    assert zelmo.Cube().apply_moves(StringVector(make())) == zelmo.Cube().R().U().R_prime().F2()
    names = StringVector(["x"])
    names[0:1] = make()
    assert list(names) == MOVES
    names[::-1] = make()
    assert list(names) == MOVES[::-1]


def failing_generator():
    yield "R"
    raise ValueError("no more")


# What each refusal raises: TypeError, or what the iterable itself raised.
REFUSED = {
    "int_item": (lambda: ["R", 5], TypeError),
    "bytes_item": (lambda: [b"R"], TypeError),
    "none_item": (lambda: iter(["R", None]), TypeError),
    "late_bad_item": (lambda: (m for m in ["R", "U", 3.5]), TypeError),
    "failing_iteration": (failing_generator, ValueError),
    "not_iterable": (lambda: 5.5, TypeError),
    "a_cube": (zelmo.Cube, TypeError),
}


@pytest.mark.parametrize("make, error", REFUSED.values(), ids=REFUSED.keys())
def test_anything_else_is_refused_and_changes_nothing(make, error):
    with pytest.raises(error):
        StringVector(make())
    names = StringVector(["a", "b"])
    for key in (slice(0, 1), slice(None, None, 2)):
        with pytest.raises(error):
            names[key] = make()
    with pytest.raises(TypeError):
        names[0] = ["R"]
    assert list(names) == ["a", "b"]


class Index:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


HUGE = [2**100, -(2**100), 2**63, -(2**63) - 1, sys.maxsize, -sys.maxsize - 1]
bounds = st.one_of(st.none(), st.integers(-12, 12), st.sampled_from(HUGE))
steps = st.one_of(st.none(), st.integers(-5, 5), st.sampled_from(HUGE))
items = st.lists(st.sampled_from(["R", "U'", "x" * 40, ""]), max_size=10)
keys = st.one_of(
    st.builds(slice, bounds, bounds, steps),
    st.integers(-12, 12),
    st.sampled_from(HUGE + [True, Index(1), Index(-1), slice(Index(1), None), slice("a", None),
                            "a", 1.5, None, (0, 1)]),
)
SLICES = settings(max_examples=400, derandomize=True, database=None, deadline=None)


def outcome(operation, target):
    try:
        result = operation(target)
    except Exception as error:  # the kind is compared, not the text
        result = type(error)
    if isinstance(result, StringVector):
        result = list(result)
    return result, list(target)


@SLICES
@given(start=items, key=keys)
def test_reading_and_deleting_as_a_list_does(start, key):
    for operation in (lambda s: s[key], lambda s: s.__delitem__(key)):
        assert outcome(operation, StringVector(start)) == outcome(operation, list(start))


@SLICES
@given(start=items, key=keys, value=st.one_of(items, st.sampled_from([5, None])))
def test_assigning_as_a_list_does(start, key, value):
    def assign(target):
        if not isinstance(key, slice):
            target[key] = "M"  # a list takes any item, a StringVector a str
        elif isinstance(value, list):
            target[key] = (v for v in value)  # one pass, as a list would take it
        else:
            target[key] = value

    assert outcome(assign, StringVector(start)) == outcome(assign, list(start))


def test_a_vector_assigned_to_its_own_slices():
    for key in (slice(None), slice(1, None), slice(None, None, -1), slice(0, 1)):
        names, expected = StringVector(MOVES), list(MOVES)
        names[key] = names
        expected[key] = expected
        assert list(names) == expected


def test_slices_are_vectors_and_the_old_failure_is_gone():
    names = StringVector(["a", "b", "c"])
    assert type(names[::2]) is StringVector and list(names[::2]) == ["a", "c"]
    del names[:: 2**100]
    assert list(names) == ["b", "c"]
    with pytest.raises(ValueError):
        del names[::0]
    assert list(names) == ["b", "c"]


def test_every_slice_of_a_short_vector_in_a_child():
    # The same comparison over a fixed grid of bounds and steps, in a child
    # interpreter: the library's slicing read and wrote outside the vector.
    assert_quiet_exit(
        """
        import itertools, sys
        from zelmo_strings import StringVector
        huge = [2**100, -2**100, sys.maxsize, -sys.maxsize - 1]
        bounds = [None, *range(-4, 5), *huge]
        def outcome(operation, target):
            try:
                result = operation(target)
            except Exception as error:
                result = type(error)
            return (list(result) if isinstance(result, StringVector) else result), list(target)
        start = ["a" * 40, "b" * 40, "c" * 40]
        for key in itertools.starmap(slice, itertools.product(bounds, bounds, [*bounds, 0])):
            for operation in (lambda s: s[key], lambda s: s.__delitem__(key),
                              lambda s: s.__setitem__(key, ["x" * 40, "y"]),
                              lambda s: s.__setitem__(key, [])):
                mine, theirs = outcome(operation, StringVector(start)), outcome(operation, list(start))
                assert mine == theirs, (key, mine, theirs)
        """
    )
