"""random_cube and scramble: fixed by their seed, checked seeds, scrambles
that lead to the seed's cube. Uniformity is tested in C++ (scramble_test)."""

import concurrent.futures
import itertools

import pytest

import zelmo
from zelmo_toolkit import apply, random_cube, scramble, to_facelets

# The same on every platform: a change here changes every recorded scramble.
FIXED = [
    (0, "LRLFULUUBRDFDRDLURRBUBFRRFUBLBLDRFLFDUFDLRLUDUFBBBFDBD"),
    (1, "URRUUUFBBDRFURLRBLUURFFFUDBLBUDDRLLDFLRLLRBFBDDLDBFFBD"),
    (2**64 - 1, "DDDUUFBRLUDLLRDBLRRBFUFDFBLRLUFDFLFURBUULRDRDBRBBBLFUF"),
]

BAD_SEEDS = [
    (-1, ValueError), (2**64, ValueError), (-(2**70), ValueError),
    ("1", TypeError), (1.0, TypeError), (True, TypeError), (b"\x01", TypeError), (zelmo.Cube(), TypeError),
]


class Index:
    """An integer-like object, as NumPy's integers are."""

    def __index__(self):
        return 7


@pytest.mark.parametrize("seed, facelets", FIXED)
def test_a_seed_gives_the_same_cube_everywhere(seed, facelets):
    cube = random_cube(seed)
    assert isinstance(cube, zelmo.Cube)
    assert to_facelets(cube) == facelets


def test_seeds_are_integers_and_none_is_fresh():
    assert to_facelets(random_cube(Index())) == to_facelets(random_cube(7))
    assert scramble(Index()) == scramble(7)
    fresh = {to_facelets(random_cube()) for _ in range(4)}
    assert len(fresh) == 4
    assert len({tuple(scramble()) for _ in range(4)}) == 4


@pytest.mark.parametrize("function", [random_cube, scramble])
@pytest.mark.parametrize("seed, error", BAD_SEEDS)
def test_bad_seeds_are_refused(function, seed, error):
    with pytest.raises(error, match="seed|integer|bool"):
        function(seed)


def test_a_scramble_leads_from_solved_to_the_seeds_cube():
    for seed in [0, 1, 42, 2**64 - 1]:
        turns = scramble(seed)
        assert isinstance(turns, list) and all(isinstance(t, str) for t in turns)
        assert 2 <= len(turns) <= 21
        assert all(a[0] != b[0] for a, b in itertools.pairwise(turns)), turns
        assert all(t[0] in "URFDLB" and t[1:] in ("", "'", "2") for t in turns), turns
        assert to_facelets(apply(zelmo.Cube(), turns)) == to_facelets(random_cube(seed))
        assert scramble(seed) == turns


def test_threads_scramble_as_one_does():
    seeds = range(100, 132)
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        assert list(pool.map(scramble, seeds)) == [scramble(s) for s in seeds]

