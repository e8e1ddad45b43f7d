"""zelmo_toolkit.solve and prepare from Python: answers that solve the cube
within the bound, clean errors for bad arguments, and a search that lets
other threads run."""

import random
import threading

import pytest

import _zelmo
import zelmo
import zelmo_toolkit as toolkit
from zelmo_strings import StringVector

FACE_TURNS = [face + turn for face in "URFDLB" for turn in ("", "2", "'")]


def solves(cube, solution, longest):
    assert type(solution) is list and all(type(name) is str for name in solution)
    assert set(solution) <= set(FACE_TURNS)
    assert len(solution) <= longest
    return cube.apply_moves(StringVector(solution)).isSolved()


def face_turn_scramble(length, rng):
    turns = []
    while len(turns) < length:
        turn = rng.choice(FACE_TURNS)
        if not turns or turn[0] != turns[-1][0]:
            turns.append(turn)
    return turns


def test_random_states_are_solved_within_21_and_the_same_every_time():
    toolkit.prepare()
    for seed in range(5):
        cube = toolkit.random_cube(seed)
        solution = toolkit.solve(cube)
        assert solves(cube, solution, 21)
        assert toolkit.solve(cube) == solution


def test_solved_in_any_orientation_and_one_turn_away():
    assert toolkit.solve(zelmo.Cube()) == []
    assert toolkit.solve(zelmo.Cube().X().Y_prime(), max_length=0) == []
    for turn in FACE_TURNS:
        cube = zelmo.Cube().Z().apply_moves(StringVector([turn]))
        assert toolkit.solve(cube) == [turn[0] + {"": "'", "2": "2", "'": ""}[turn[1:]]]


def test_a_k_turn_scramble_is_solved_in_at_most_k():
    rng = random.Random(8)
    for k in (3, 6, 9):
        cube = zelmo.Cube().apply_moves(StringVector(face_turn_scramble(k, rng)))
        assert solves(cube, toolkit.solve(cube, max_length=k), k)


def test_a_budget_returns_the_shortest_found():
    cube = toolkit.random_cube(11)
    first = toolkit.solve(cube)
    assert solves(cube, toolkit.solve(cube, timeout=0.1), len(first))
    four = zelmo.Cube().R().U2().F_prime().D()
    assert len(toolkit.solve(four, timeout=600)) == 4  # proven shortest, no wait


@pytest.mark.parametrize(
    "max_length, timeout, message",
    [
        (1, None, "no solution of at most 1 moves exists (no time budget)"),
        (2, 30, "no solution of at most 2 moves exists (time budget 30 s)"),
        (21, 0, "no solution of at most 21 moves found within the time budget of 0 s"),
    ],
)
def test_no_solution_is_a_value_error_naming_length_and_budget(max_length, timeout, message):
    cube = toolkit.random_cube(3)
    with pytest.raises(ValueError) as error:
        toolkit.solve(cube, max_length=max_length, timeout=timeout)
    assert str(error.value) == message


@pytest.mark.parametrize(
    "arguments, error",
    [
        ((None,), TypeError),
        (("UUUUUUUUU",), TypeError),
        ((zelmo.Cube(), "21"), TypeError),
        ((zelmo.Cube(), 21.0), TypeError),
        ((zelmo.Cube(), True), TypeError),
        ((zelmo.Cube(), -1), ValueError),
        ((zelmo.Cube(), 21, "1"), TypeError),
        ((zelmo.Cube(), 21, -0.5), ValueError),
        ((zelmo.Cube(), 21, float("nan")), ValueError),
    ],
)
def test_bad_arguments_are_refused(arguments, error):
    with pytest.raises(error):
        toolkit.solve(*arguments)


def test_huge_bounds_and_budgets_are_accepted():
    cube = toolkit.random_cube(4)
    assert solves(cube, toolkit.solve(cube, max_length=10**30), 30)
    assert toolkit.solve(zelmo.Cube(), timeout=float("inf")) == []


def test_a_deleted_cube_is_refused():
    cube = zelmo.Cube().R()
    _zelmo.delete_Cube(cube)
    with pytest.raises(TypeError):
        toolkit.solve(cube)


def test_threads_get_the_same_answers_and_run_python_meanwhile():
    cubes = [toolkit.random_cube(seed) for seed in range(20, 28)]
    alone = [toolkit.solve(cube) for cube in cubes]
    results = {}

    def solve_all(name):
        results[name] = [toolkit.solve(cube) for cube in cubes]

    threads = [threading.Thread(target=solve_all, args=(n,)) for n in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(answers == alone for answers in results.values())

    # A search holding the lock would keep this thread from counting at all.
    worker = threading.Thread(target=toolkit.solve, args=(cubes[0],), kwargs={"timeout": 0.3})
    worker.start()
    counted = 0
    while worker.is_alive():
        counted += 1
    worker.join()
    assert counted > 1000
