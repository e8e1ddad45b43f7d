"""The learners' functions from Python: steps and children against the
model's own moves, random walks and their rule and draws, the encodings
against the state readers, and every refusal leaving the arrays as they were.

The property tests derive their examples from each test's name
(derandomize), so every run tries the same ones.
"""

import collections

import numpy
import pytest
from hypothesis import given, settings, strategies as st

import zelmo
import zelmo_toolkit as tk
from support import MOVE_METHODS, notation
from zelmo_strings import StringVector

FIXED = settings(max_examples=30, derandomize=True, database=None, deadline=None)
ALL_MOVES = [notation(m) for m in MOVE_METHODS]
QUARTER_TURNS = [name for name in tk.FACE_TURNS if not name.endswith("2")]
MOVE_LISTS = [list(tk.FACE_TURNS), ALL_MOVES, QUARTER_TURNS]
ACTION_TYPES = [numpy.int8, numpy.int16, numpy.int32, numpy.int64,
                numpy.uint8, numpy.uint16, numpy.uint32, numpy.uint64]


def turned(states, names):
    """Each row turned by its own list of names, one cube at a time."""
    return tk.from_cubes([cube.apply_moves(StringVector(moves))
                          for cube, moves in zip(tk.to_cubes(states), names)]).reshape(-1, 6)


# Row counts on both sides of where step_batch compiles the face turns
# (512 rows a move), with threads that get rows of their own only then.
@FIXED
@given(seed=st.integers(0, 2**64 - 1), rows=st.sampled_from([0, 1, 7, 33, 9999]),
       moves=st.sampled_from(MOVE_LISTS), dtype=st.sampled_from(ACTION_TYPES),
       threads=st.integers(1, 4))
def test_step_batch_and_expand_agree_with_apply_moves(seed, rows, moves, dtype, threads):
    states = tk.random_states(rows, seed)
    actions = numpy.random.default_rng(seed).integers(0, len(moves), rows).astype(dtype)
    expected = turned(states, [[moves[a]] for a in actions])
    children = tk.expand(states, moves)
    assert children.shape == (rows, len(moves), 6)
    tk.step_batch(states, actions, moves, threads=threads)
    numpy.testing.assert_array_equal(states, expected)
    numpy.testing.assert_array_equal(children[numpy.arange(rows), actions.astype(numpy.intp)], expected)


def test_expand_fills_the_out_it_is_given_and_takes_text():
    states = tk.random_states(3, seed=4)
    out = numpy.zeros((3, 2, 6), numpy.uint32)
    assert tk.expand(states, "R U'", out=out) is out
    numpy.testing.assert_array_equal(out[:, 1], turned(states, [["U'"]] * 3))


def _states():
    return tk.random_states(4, seed=9)


def read_only(array):
    array.setflags(write=False)
    return array


READ_ONLY = read_only(_states())
ACTIONS = numpy.array([0, 1, 2, 17])

# (states, actions, moves, threads, error, words of the message)
BAD_STEPS = [
    (READ_ONLY, ACTIONS, tk.FACE_TURNS, 1, ValueError, "'states' is read-only"),
    (_states()[::2], ACTIONS[:2], tk.FACE_TURNS, 1, ValueError, "C-contiguous"),
    (_states().astype(numpy.int64), ACTIONS, tk.FACE_TURNS, 1, TypeError, "32-bit unsigned"),
    (_states(), ACTIONS[:3], tk.FACE_TURNS, 1, ValueError, "actions holds 3 entries for 4 rows"),
    (_states(), numpy.array([0, 1, 2, 18]), tk.FACE_TURNS, 1, ValueError, "actions[3] is 18"),
    (_states(), numpy.array([0, -1, 2, 3], numpy.int8), tk.FACE_TURNS, 1, ValueError, "actions[1] is -1"),
    (_states(), numpy.array([0, 1, 2, 2**63], numpy.uint64), tk.FACE_TURNS, 1, ValueError, "actions[3]"),
    (_states(), ACTIONS.astype(numpy.float64), tk.FACE_TURNS, 1, TypeError, "step_batch() argument 'actions' must hold integers"),
    (_states(), ACTIONS.astype(bool), tk.FACE_TURNS, 1, TypeError, "step_batch() argument 'actions' must hold integers"),
    (_states(), ACTIONS.reshape(2, 2), tk.FACE_TURNS, 1, ValueError, "one-dimensional"),
    (_states(), ACTIONS[::-1], tk.FACE_TURNS, 1, ValueError, "C-contiguous"),
    (_states(), ACTIONS.astype(">i8" if ACTIONS.dtype.byteorder != ">" else "<i8"),
     tk.FACE_TURNS, 1, TypeError, "step_batch() argument 'actions' must hold integers"),
    (_states(), numpy.frombuffer(bytearray(34), numpy.int64, 4, 2), tk.FACE_TURNS, 1, ValueError,
     "aligned to 8 bytes"),
    (_states(), list(ACTIONS), tk.FACE_TURNS, 1, TypeError, "step_batch() argument 'actions' must be a one-dimensional buffer"),
    (_states(), ACTIONS, ["U", "Q"], 1, ValueError, "invalid move name 'Q' at index 1"),
    (_states(), ACTIONS, tk.FACE_TURNS, 0, ValueError, "step_batch() argument 'threads' must be at least 1"),
]


@pytest.mark.parametrize("states, actions, moves, threads, error, words", BAD_STEPS)
def test_bad_steps_are_refused_and_nothing_written(states, actions, moves, threads, error, words):
    before = states.copy()
    with pytest.raises(error) as raised:
        tk.step_batch(states, actions, moves, threads=threads)
    assert words in str(raised.value)
    numpy.testing.assert_array_equal(states, before)


@pytest.mark.parametrize("call, error, words", [
    (lambda s: tk.expand(s, out=numpy.zeros((4, 17, 6), numpy.uint32)), ValueError, "out must have shape"),
    (lambda s: tk.expand(s, out=numpy.zeros((4, 18, 6), numpy.int32)), TypeError, "out must be of dtype uint32"),
    (lambda s: tk.expand(s, out=read_only(numpy.zeros((4, 18, 6), numpy.uint32))), ValueError, "'out' is read-only"),
    (lambda s: tk.expand(s, out=[0] * 432), TypeError, "out must be a NumPy array"),
    (lambda s: tk.one_hot(s, out=numpy.zeros((4, 54, 5))), ValueError, "out must have shape"),
    (lambda s: tk.one_hot(s, out=numpy.zeros((4, 54, 6), "U1")), TypeError, "numeric dtype"),
    (lambda s: tk.one_hot(s, dtype=object), TypeError, "dtype must be numeric"),
    (lambda s: tk.stickers(s, out=numpy.zeros((4, 54), numpy.uint8)[:, ::-1]), ValueError, "C-contiguous"),
    (lambda s: tk.cubie_one_hot(s[:2], out=read_only(numpy.zeros((2, 20, 24), numpy.uint8))),
     ValueError, "read-only"),
    (lambda s: tk.random_walks(-1, 3), ValueError, "n must be at least 0"),
    (lambda s: tk.random_walks(2, True), TypeError, "length must be an int"),
    (lambda s: tk.random_walks(2, 3, seed=-1), ValueError, "must be from 0 to 2**64 - 1"),
    (lambda s: tk.random_walks(2, 3, moves=["R", "R'"]), ValueError, "no move of the list may follow 'R'"),
    (lambda s: tk.random_walks(2, 3, moves=[]), ValueError, "at least one move"),
    (lambda s: tk.random_walks(2, 3, moves=["U", "D"] * 129), ValueError, "at most 256 moves"),
])
def test_bad_calls_are_refused_and_nothing_written(call, error, words):
    states = _states()
    before = states.copy()
    with pytest.raises(error) as raised:
        call(states)
    assert words in str(raised.value)
    numpy.testing.assert_array_equal(states, before)


def test_a_row_of_no_real_cube_leaves_out_as_it_was():
    states = _states()
    states[2, 1] = states[2, 2]  # F's stickers on L too
    out = numpy.full((4, 20, 24), 7, numpy.uint8)
    with pytest.raises(ValueError, match="^row 2 is no real cube"):
        tk.cubie_one_hot(states, out=out)
    assert (out == 7).all()


# ----- Random walks ----------------------------------------------------------

def follows_the_rule(before, after):
    return before != after and before + after not in ("DU", "LR", "BF")


@pytest.mark.parametrize("moves", MOVE_LISTS, ids=["face turns", "all moves", "quarter turns"])
def test_each_state_is_the_one_before_turned_by_the_recorded_move(moves):
    states, actions = tk.random_walks(40, 9, seed=3, moves=moves)
    assert states.shape == (40, 9, 6) and actions.shape == (40, 9) and actions.dtype == numpy.uint8
    before = numpy.concatenate([numpy.tile(numpy.uint32(tk.faces(zelmo.Cube())), (40, 1, 1)),
                                states[:, :-1]], axis=1)
    numpy.testing.assert_array_equal(
        states.reshape(-1, 6), turned(before.reshape(-1, 6), [[moves[a]] for a in actions.ravel()]))
    letters = numpy.array([name[0] for name in moves])[actions]
    assert all(follows_the_rule(a, b) for row in letters for a, b in zip(row, row[1:]))


def test_the_same_seed_gives_the_same_walks_and_zero_sizes_work():
    first, again = tk.random_walks(5, 7, seed=11), tk.random_walks(5, 7, seed=11)
    for a, b in zip(first, again):
        numpy.testing.assert_array_equal(a, b)
    assert not numpy.array_equal(first[1], tk.random_walks(5, 7, seed=12)[1])
    assert tk.random_walks(0, 5)[0].shape == (0, 5, 6)
    assert tk.random_walks(3, 0)[1].shape == (3, 0)


def test_depth_statistics_of_a_fixed_seed():
    """Pinned: any change in the generator, the draws or the rule shows."""
    states, actions = tk.random_walks(2000, 6, seed=2026)
    assert actions[0].tolist() == [5, 10, 12, 9, 12, 7]
    distinct = [len({row.tobytes() for row in states[:, depth]}) for depth in range(6)]
    assert distinct == [18, 243, 1467, 1952, 1994, 2000]
    assert int(tk.solved_mask(states.reshape(-1, 6)).sum()) == 0


def test_each_step_is_uniform_over_the_moves_allowed_after_the_one_before():
    """Chi-square over every (move before, move after) pair: a draw biased
    by a few percent towards any move gives a statistic far past the bound."""
    _, actions = tk.random_walks(60_000, 2, seed=5)
    letters = [name[0] for name in tk.FACE_TURNS]
    counts = collections.Counter(map(tuple, actions.tolist()))
    statistic, freedom = 0.0, 0
    for before in range(18):
        allowed = [m for m in range(18) if follows_the_rule(letters[before], letters[m])]
        total = sum(counts[before, m] for m in allowed)
        assert total == sum(counts[before, m] for m in range(18))  # nothing outside the rule
        expected = total / len(allowed)
        statistic += sum((counts[before, m] - expected) ** 2 / expected for m in allowed)
        freedom += len(allowed) - 1
    first = numpy.bincount(actions[:, 0], minlength=18)
    statistic += float(((first - first.mean()) ** 2 / first.mean()).sum())
    freedom += 17
    assert statistic < freedom + 6 * (2 * freedom) ** 0.5, (statistic, freedom)


# ----- Encodings ---------------------------------------------------------------

FACES = "URFDLB"
COLOURS = "?WYGBRO?"


def held_every_way(count, seed):
    """Random cubes, each turned by one whole-cube rotation or slice."""
    states = tk.random_states(count, seed)
    names = [[["X", "Y'", "Z2", "M", "E'", "S2", "X2"][i % 7]] for i in range(count)]
    return turned(states, names)


def test_one_hot_and_stickers_read_as_the_state_readers_do():
    states = held_every_way(14, 1)
    cubes = tk.to_cubes(states)
    encoded = tk.one_hot(states)
    assert encoded.shape == (14, 54, 6) and encoded.dtype == numpy.uint8
    assert (encoded.sum(axis=2) == 1).all()
    assert ["".join(FACES[j] for j in row) for row in encoded.argmax(axis=2)] == list(map(tk.to_facelets, cubes))
    assert ["".join(COLOURS[c] for c in row) for row in tk.stickers(states)] == list(map(tk.to_colors, cubes))
    for dtype in (numpy.float32, numpy.float64, numpy.bool_, numpy.int64, numpy.float16):
        numpy.testing.assert_array_equal(tk.one_hot(states, dtype=dtype), encoded.astype(dtype))
    out = numpy.zeros((14, 54, 6), numpy.int16)
    assert tk.one_hot(states, dtype=numpy.float32, out=out) is out  # out's dtype wins
    numpy.testing.assert_array_equal(out, encoded)


def test_cubie_one_hot_rows_are_pieces_of_a_real_cube_in_their_standard_holding():
    states = held_every_way(21, 2)
    encoded = tk.cubie_one_hot(states)
    assert encoded.shape == (21, 20, 24)
    assert (encoded.sum(axis=2) == 1).all()
    spot = encoded.argmax(axis=2)
    corners, edges = spot[:, :8], spot[:, 8:]
    for places, turns, pieces in ((corners // 3, corners % 3, 8), (edges // 2, edges % 2, 12)):
        assert (numpy.sort(places, axis=1) == numpy.arange(pieces)).all()  # a permutation
        assert (turns.sum(axis=1) % (3 if pieces == 8 else 2) == 0).all()
    standard = tk.from_cubes([tk.from_facelets(tk.to_facelets(c)) for c in tk.to_cubes(states)])
    numpy.testing.assert_array_equal(tk.cubie_one_hot(standard), encoded)
    numpy.testing.assert_array_equal(tk.one_hot(standard), tk.one_hot(states))
    solved = tk.cubie_one_hot(tk.from_cubes([zelmo.Cube()]))[0]
    assert [int(i) for i in solved.argmax(axis=1)] == [3 * p for p in range(8)] + [2 * p for p in range(12)]


def test_arrays_hand_over_to_torch_without_a_copy():
    torch = pytest.importorskip("torch")
    encoded = tk.one_hot(tk.random_states(3, seed=1), dtype=numpy.float32)
    tensor = torch.from_numpy(encoded)
    tensor[0, 0, 0] = 5.0
    assert encoded[0, 0, 0] == 5.0
