"""Batch moves from Python: rows of face words against the model's own moves,
the buffers apply_batch accepts and refuses, and the NumPy helpers.

The property tests derive their examples from each test's name
(derandomize), so every run tries the same ones.
"""

import array
import subprocess
import sys

import numpy
import pytest
from hypothesis import given, settings, strategies as st

import zelmo
import zelmo_toolkit as tk
from support import MOVE_METHODS, notation, run_child
from zelmo_strings import StringVector

FIXED = settings(max_examples=40, derandomize=True, database=None, deadline=None)
NAMES = [notation(m) for m in MOVE_METHODS]


def by_model(states, names):
    """The rows turned one cube at a time by apply_moves."""
    vector = StringVector(names)
    return tk.from_cubes([cube.apply_moves(vector) for cube in tk.to_cubes(states)])


# Row counts on both sides of where apply_batch starts compiling the list
# (9 rows), and threads that get rows of their own only for large counts.
@FIXED
@given(
    seed=st.integers(0, 2**64 - 1),
    rows=st.sampled_from([0, 1, 8, 9, 33, 600]),
    names=st.lists(st.sampled_from(NAMES), max_size=40),
    threads=st.integers(1, 4),
)
def test_apply_batch_matches_apply_moves(seed, rows, names, threads):
    states = tk.random_states(rows, seed)
    expected = by_model(states, names)
    tk.apply_batch(states, names, threads=threads)
    numpy.testing.assert_array_equal(states, expected)


def test_many_rows_on_several_threads():
    states = tk.random_states(20_000, seed=5)
    expected = by_model(states, "R U R' U' M2 X".split())
    tk.apply_batch(states, "R U R' U' M2 X", threads=4)
    numpy.testing.assert_array_equal(states, expected)


def test_text_and_names_give_the_same_rows():
    by_text = tk.random_states(300, seed=1)
    by_names = by_text.copy()
    tk.apply_batch(by_text, "R U R' U' F2")
    tk.apply_batch(by_names, ("R", "U", "R'", "U'", "F2"))
    numpy.testing.assert_array_equal(by_text, by_names)


def test_any_buffer_of_32_bit_words():
    solved = tk.faces(zelmo.Cube())
    flat = numpy.array(solved * 3, dtype=numpy.uint32)        # one dimension
    words = array.array("I", solved * 3)                      # no NumPy
    explicit = numpy.array([solved] * 3, dtype=numpy.dtype("=u4"))
    for states in (flat, words, explicit):
        tk.apply_batch(states, "R")
    expected = tk.faces(zelmo.Cube().R())
    assert list(words) == list(expected) * 3
    assert flat.tolist() == list(expected) * 3
    assert explicit.tolist() == [list(expected)] * 3


def test_zero_rows_and_no_moves():
    empty = numpy.zeros((0, 6), dtype=numpy.uint32)
    tk.apply_batch(empty, "R U", threads=8)
    assert tk.solved_mask(empty).shape == (0,)
    assert tk.to_cubes(empty) == []
    assert tk.from_cubes([]).shape == (0, 6)
    states = tk.random_states(3, seed=2)
    before = states.copy()
    tk.apply_batch(states, [])
    tk.apply_batch(states, "")
    numpy.testing.assert_array_equal(states, before)


def _states():
    return tk.random_states(4, seed=9)


READ_ONLY = _states()
READ_ONLY.setflags(write=False)

# (states, moves, threads, error, words of the message)
BAD_CALLS = [
    (READ_ONLY, "R", 1, ValueError, "read-only"),
    (numpy.frombuffer(bytes(48), dtype=numpy.uint32), "R", 1, ValueError, "read-only"),
    (b"\0" * 48, "R", 1, ValueError, "read-only"),
    (_states()[:, ::2], "R", 1, ValueError, "C-contiguous"),
    (_states()[::2], "R", 1, ValueError, "C-contiguous"),
    (_states().T, "R", 1, ValueError, "C-contiguous"),
    (numpy.zeros((2, 6), dtype=numpy.int32), "R", 1, TypeError, "32-bit unsigned"),
    (numpy.zeros((2, 6), dtype=numpy.uint64), "R", 1, TypeError, "32-bit unsigned"),
    (numpy.zeros((2, 6), dtype=numpy.float32), "R", 1, TypeError, "32-bit unsigned"),
    (numpy.zeros((2, 6), dtype=numpy.dtype(">u4" if sys.byteorder == "little" else "<u4")),
     "R", 1, TypeError, "32-bit unsigned"),
    (bytearray(48), "R", 1, TypeError, "32-bit unsigned"),
    (numpy.zeros((2, 5), dtype=numpy.uint32), "R", 1, ValueError, "multiple of 6"),
    (numpy.zeros(7, dtype=numpy.uint32), "R", 1, ValueError, "multiple of 6"),
    (numpy.frombuffer(bytearray(52), dtype=numpy.uint32, count=12, offset=2), "R", 1,
     ValueError, "aligned"),
    ([[0] * 6], "R", 1, TypeError, "buffer of 32-bit unsigned words"),
    (None, "R", 1, TypeError, "apply_batch() argument 'states' must be a buffer of 32-bit unsigned words"),
    (_states(), "R U Q", 1, ValueError, "column 5"),
    (_states(), ["R", "U", "R3"], 1, ValueError, "invalid move name 'R3' at index 2"),
    (_states(), ["R", 3], 1, TypeError, "apply_batch() argument 'moves' must hold move names (str), not int (at index 1)"),
    (_states(), ["R", "\ud800"], 1, ValueError, "invalid move name"),
    (_states(), None, 1, TypeError, "algorithm text (str) or a sequence"),
    (_states(), b"R U", 1, TypeError, "not bytes"),
    (_states(), 5, 1, TypeError, "apply_batch() argument 'moves' must be algorithm text (str)"),
    # Unordered: the order would be the hash seed's, not the caller's.
    (_states(), {"R", "U", "F", "D"}, 1, TypeError, "not set"),
    (_states(), frozenset("RU"), 1, TypeError, "not frozenset"),
    (_states(), {"R": 1, "U": 2}, 1, TypeError, "not dict"),
    (_states(), {"R": 1}.keys(), 1, TypeError, "not dict_keys"),
    (_states(), iter(["R", "U"]), 1, TypeError, "not list_iterator"),
    (_states(), "R", True, TypeError, "apply_batch() argument 'threads' must be an int, not bool"),
    (_states(), "R", 0, ValueError, "apply_batch() argument 'threads' must be at least 1, not 0"),
    (_states(), "R", -(2**70), ValueError, "'threads' must be at least 1"),
    (_states(), "R", 1.5, TypeError, "'threads' must be an int"),
    (_states(), "R", None, TypeError, "'threads' must be an int"),
]


def contents(states):
    """The bytes behind states, or None for what exports no buffer."""
    try:
        return memoryview(states).tobytes()
    except TypeError:
        return None


@pytest.mark.parametrize("states, moves, threads, error, words", BAD_CALLS)
def test_bad_input_is_refused_and_nothing_written(states, moves, threads, error, words):
    before = contents(states)
    with pytest.raises(error) as raised:
        tk.apply_batch(states, moves, threads=threads)
    assert words in str(raised.value)
    assert contents(states) == before


def test_huge_thread_counts_are_capped():
    states = tk.random_states(300, seed=3)
    expected = by_model(states, ["R"])
    tk.apply_batch(states, "R", threads=2**80)
    numpy.testing.assert_array_equal(states, expected)


CREW_GROWTH = """
import zelmo_toolkit as tk
def status(field):
    with open("/proc/self/status") as lines:
        return next(int(line.split()[1]) for line in lines if line.startswith(field + ":"))
states = tk.random_states(256 * 4096, seed=1)  # rows enough for 256 threads
threads, kib = status("Threads"), status("VmSize")
tk.apply_batch(states, "R", threads=256)
print(status("Threads") - threads, (status("VmSize") - kib) // 1024)
"""


def test_a_full_crew_of_helpers_is_kept_on_small_stacks():
    helpers, mib = map(int, run_child(CREW_GROWTH, timeout=60).stdout.split())
    assert helpers == 255  # kept for the thread's next call
    assert mib < helpers * 2, f"{mib} MiB of address space for {helpers} helpers"


def test_random_states_are_random_cubes():
    states = tk.random_states(5, seed=42)
    assert states.shape == (5, 6) and states.dtype == numpy.uint32
    assert states.flags.c_contiguous and states.flags.writeable
    assert tuple(states[0].tolist()) == tk.faces(tk.random_cube(42))
    numpy.testing.assert_array_equal(states, tk.random_states(5, seed=42))
    assert not numpy.array_equal(tk.random_states(5), tk.random_states(5))
    assert tk.random_states(0).shape == (0, 6)


@pytest.mark.parametrize("n, seed, error", [
    (-1, 1, ValueError), (1.0, 1, TypeError), ("3", 1, TypeError),
    (2, -1, ValueError), (2, 2**64, ValueError), (2, 1.5, TypeError),
])
def test_random_states_refuses_bad_arguments(n, seed, error):
    with pytest.raises(error):
        tk.random_states(n, seed)


def test_solved_mask_marks_solved_rows():
    cubes = [zelmo.Cube(), zelmo.Cube().R(), zelmo.Cube().X().Y2(), zelmo.Cube().R().R_prime()]
    mask = tk.solved_mask(tk.from_cubes(cubes))
    assert mask.dtype == numpy.bool_ and mask.tolist() == [True, False, True, True]
    mask[0] = False  # a fresh, writable array
    read_only = tk.from_cubes(cubes)
    read_only.setflags(write=False)
    assert tk.solved_mask(read_only).tolist() == [True, False, True, True]
    with pytest.raises(ValueError, match="multiple of 6"):
        tk.solved_mask(numpy.zeros(5, dtype=numpy.uint32))


def test_cubes_round_trip():
    cubes = [zelmo.Cube(), zelmo.Cube().R().U(), tk.random_cube(7)]
    states = tk.from_cubes(cubes)
    assert states.shape == (3, 6) and states.dtype == numpy.uint32
    back = tk.to_cubes(states)
    assert all(isinstance(c, zelmo.Cube) for c in back)
    assert [tk.faces(c) for c in back] == [tk.faces(c) for c in cubes]
    numpy.testing.assert_array_equal(tk.from_cubes(iter(cubes)), states)
    with pytest.raises(TypeError):
        tk.from_cubes([zelmo.Cube(), "R"])
    with pytest.raises(ValueError):
        tk.to_cubes(numpy.zeros((1, 6), dtype=numpy.uint32))  # no real cube


def run_python(code):
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          check=False)


def test_numpy_is_imported_only_by_the_batch_functions():
    result = run_python(
        "import sys, zelmo, zelmo_toolkit as tk, array\n"
        "assert 'numpy' not in sys.modules\n"
        "words = array.array('I', tk.faces(zelmo.Cube()))\n"
        "tk.apply_batch(words, 'R')\n"
        "tk.to_cubes(words)\n"
        "assert 'numpy' not in sys.modules\n"
        "tk.solved_mask(words)\n"
        "assert 'numpy' in sys.modules\n")
    assert result.returncode == 0, result.stderr
    assert result.stdout == ""


def test_without_numpy_the_array_functions_say_what_to_install():
    result = run_python(
        "import sys; sys.modules['numpy'] = None\n"
        "import zelmo_toolkit as tk\n"
        "for call in (lambda: tk.random_states(1), lambda: tk.solved_mask(b''),\n"
        "             lambda: tk.from_cubes([])):\n"
        "    try:\n"
        "        call()\n"
        "    except ImportError as e:\n"
        "        assert 'zelmo[batch]' in str(e), e\n"
        "    else:\n"
        "        raise SystemExit('no ImportError')\n")
    assert result.returncode == 0, result.stderr


def test_a_forked_child_gets_helpers_of_its_own():
    # The parent's helpers do not exist in the child; the child's threaded
    # calls start new ones, and the parent keeps its own.
    result = run_python(
        "import os, warnings, numpy, zelmo_toolkit as tk\n"
        "warnings.simplefilter('ignore', DeprecationWarning)  # fork with threads, 3.12 on\n"
        "rows = tk.random_states(20_000, seed=3)\n"
        "expected = rows.copy()\n"
        "tk.apply_batch(expected, 'R U R2')\n"
        "tk.apply_batch(rows, 'R U', threads=4)\n"
        "pid = os.fork()\n"
        "if pid == 0:\n"
        "    before = len(os.listdir('/proc/self/task'))\n"
        "    tk.apply_batch(rows, 'R2', threads=4)\n"
        "    helpers = len(os.listdir('/proc/self/task')) - before\n"
        "    os._exit(0 if numpy.array_equal(rows, expected) and helpers == 3 else 1)\n"
        "assert os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) == 0, 'the child failed'\n"
        "tk.apply_batch(rows, 'R2', threads=4)\n"
        "assert numpy.array_equal(rows, expected)\n")
    assert result.returncode == 0, result.stderr
    assert result.stdout == ""
