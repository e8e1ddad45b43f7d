"""Patterns, solve_to, the cube algebra and training subsets from Python,
and their commands. The searches' optimality and the subsets' uniformity
are tested in C++ (goal_search_test, subsets_test); here, what the binding
adds: argument checks, types out, the lock, Ctrl-C, and the command line."""

import pickle
import subprocess
import sys
import threading

import pytest

import zelmo
import zelmo_toolkit as toolkit
from support import run_child
from zelmo_toolkit import Pattern, apply, matches, solve_to, to_facelets

SOLVED = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"
CROSS = "????U????????R??R?????F??F??D?DDD?D?????L??L?????B??B?"


def test_patterns_read_names_and_text_and_print_back():
    assert str(Pattern("cross")) == CROSS
    assert Pattern(CROSS) == Pattern("cross") == Pattern(Pattern("cross"))
    assert repr(Pattern("solved")) == f"Pattern({SOLVED!r})"
    assert "xcross" in Pattern.names() and "dr" in Pattern.names()
    assert pickle.loads(pickle.dumps(Pattern("xcross"))) == Pattern("xcross")
    assert len({Pattern("cross"), Pattern(CROSS)}) == 1
    both = Pattern("cross") & "eo"
    assert both == "eo" & Pattern("cross")
    cube = toolkit.random_cube(5, subset="oll")
    assert matches(cube, both) and matches(cube, "oll") and not matches(toolkit.random_cube(5), both)
    assert Pattern.of(cube) == Pattern(to_facelets(cube))


@pytest.mark.parametrize("call, error, text", [
    (lambda: Pattern("crosss"), ValueError, "unknown pattern 'crosss': the names are solved, cross,"),
    (lambda: Pattern(SOLVED[:5] + "x" + SOLVED[6:]), ValueError, "column 6: 'x' is no pattern letter"),
    (lambda: Pattern(SOLVED[:-1]), ValueError, "a pattern of 53 characters: 54 are needed"),
    (lambda: Pattern(b"cross"), TypeError, "Pattern() argument 'text' must be str, not bytes"),
    (lambda: matches(zelmo.Cube(), 5), TypeError, "matches() argument 'pattern' must be a Pattern or str, not int"),
    (lambda: matches(zelmo.Cube(), "cross", 1), TypeError, "matches() argument 'any_orientation' must be bool"),
    (lambda: matches("cube", "cross"), TypeError, "zelmo.Cube"),
    (lambda: solve_to(zelmo.Cube(), "cross", max_length=-1), ValueError,
     "solve_to() argument 'max_length' must be 0 or more, not -1"),
    (lambda: solve_to(zelmo.Cube(), "cross", max_length=2.0), TypeError, "solve_to() argument 'max_length' must be int"),
    (lambda: solve_to(zelmo.Cube(), "cross", count=0), ValueError, "solve_to() argument 'count' must be 1 or more"),
    (lambda: solve_to(zelmo.Cube(), "cross", timeout=-1), ValueError, "solve_to() argument 'timeout' must be 0 or more"),
    (lambda: solve_to(zelmo.Cube(), "cross", timeout="1"), TypeError, "solve_to() argument 'timeout'"),
    (lambda: solve_to(zelmo.Cube(), "cross", metric="htm2"), ValueError,
     "solve_to() argument 'metric' must be one of htm, qtm, stm, not 'htm2'"),
    (lambda: solve_to(zelmo.Cube(), "cross", moves=5), TypeError, "solve_to() argument 'moves'"),
    (lambda: solve_to(zelmo.Cube(), "cross", moves=""), ValueError, "solve_to() argument 'moves' names no move"),
    (lambda: solve_to(zelmo.Cube(), "cross", moves="R x"), ValueError, "rotation X costs nothing"),
    (lambda: solve_to(zelmo.Cube(), 7), TypeError, "solve_to() argument 'goal' must be a Pattern or str, not int"),
    (lambda: solve_to(zelmo.Cube().F(), "solved", moves="R U"), ValueError,
     "no sequence of at most 20 (htm) moves reaches the goal"),
    (lambda: toolkit.random_cube(1, subset="pll"), ValueError, "unknown subset 'pll': the subsets are ll, oll,"),
    (lambda: toolkit.random_cube(1, subset=3), TypeError, "random_cube() argument 'subset' must be a str or None"),
    (lambda: toolkit.scramble(-1, subset="ll"), ValueError, "scramble() argument 'seed' must be from 0 to 2**64 - 1"),
    (lambda: toolkit.random_cube(True, subset="ll"), TypeError, "random_cube() argument 'seed' must be an int"),
])
def test_bad_arguments_are_refused_naming_what_is_wrong(call, error, text):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)


def test_solve_to_gives_the_shortest_answers_that_reach_the_goal():
    cube = apply(zelmo.Cube(), "R U F' L2 D")
    answers = solve_to(cube, "cross", count=5)
    assert answers[0] == ["D'", "F", "R'", "L2"]
    assert len({tuple(a) for a in answers}) == 5
    assert all(matches(apply(cube, a), "cross") for a in answers)
    assert [len(a) for a in answers] == sorted(len(a) for a in answers)
    assert solve_to(apply(zelmo.Cube(), "R U R' U'"), "solved", moves=["R", "U"], metric="qtm") == [
        ["U", "R", "U'", "R'"]]
    assert solve_to(apply(zelmo.Cube(), "M2 U M2"), "solved", moves="M U", metric="stm")[0] == ["M2", "U'", "M2"]
    goal = apply(cube, "B2 R")
    assert solve_to(cube, goal) == [["B2", "R"]]
    assert solve_to(apply(zelmo.Cube(), "X2"), "cross", max_length=10**30) == [[]]
    assert len(solve_to(apply(zelmo.Cube(), "X2 R"), "cross", any_orientation=True)[0]) == 0


def test_solve_to_releases_the_interpreter_lock():
    ticks = 0
    done = threading.Event()

    def search():
        try:
            solve_to(toolkit.random_cube(2), "solved", max_length=30, timeout=0.3)
        except ValueError:
            pass
        done.set()

    worker = threading.Thread(target=search)
    worker.start()
    while not done.is_set():
        ticks += 1
    worker.join()
    assert ticks > 1000


def test_ctrl_c_stops_a_long_search():
    child = run_child("""
        import os, signal, threading, time
        import zelmo_toolkit as toolkit
        toolkit.solve_to(toolkit.random_cube(1), "cross")
        threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
        start = time.monotonic()
        try:
            toolkit.solve_to(toolkit.random_cube(1), "solved", max_length=30)
            print("finished")
        except KeyboardInterrupt:
            print("interrupted after", time.monotonic() - start - 0.5)
    """, timeout=60)
    said, _, seconds = child.stdout.strip().rpartition(" ")
    assert said == "interrupted after", child.stdout + child.stderr
    assert float(seconds) < 5


def test_training_cubes_are_fixed_by_seed_and_scrambles_lead_to_them():
    for subset in toolkit.subset_names():
        cube = toolkit.random_cube(11, subset=subset)
        assert to_facelets(toolkit.random_cube(11, subset=subset)) == to_facelets(cube)
        turns = toolkit.scramble(11, subset=subset)
        assert matches(apply(zelmo.Cube(), turns), {"ll": "f2l", "oll": "oll", "zbll": "f2l", "f2l_last": "f2l_2",
                                                     "corners": "edges", "edges": "corners", "dr": "dr"}[subset])
    assert toolkit.compose(cube, toolkit.inverse(cube)) == zelmo.Cube()


ZELMO = [sys.executable, "-m", "zelmo_toolkit"]


@pytest.mark.parametrize("arguments, status, out", [
    (["solve", "--goal", "cross", "--moves", "R U F' L2 D"], 0, "D' F R' L2\n"),
    (["solve", "--goal", "solved", "--using", "R U", "--metric", "qtm", "--moves", "R U R' U'"], 0, "U R U' R'\n"),
    (["solve", "--goal", "cross", "--count", "2", "--moves", "R U F' L2 D"], 0, "D' F R' L2\nD' L2 F R'\n"),
    (["solve", "--goal", "solved", "--using", "R U", "--moves", "F"], 1, ""),
    (["solve", "--goal", "crosss", "--moves", "R"], 2, ""),
    (["solve", "--count", "2", "--moves", "R"], 2, ""),
    (["match", "cross", SOLVED], 0, "yes\n"),
    (["match", "f2l", "--moves", "R"], 0, "no\n"),
    (["match", "--any-orientation", "f2l", "--moves", "X2 U"], 0, "yes\n"),
    (["scramble", "--subset", "nope"], 2, ""),
])
def test_pattern_commands(arguments, status, out):
    run = subprocess.run([*ZELMO, *arguments], capture_output=True, text=True, timeout=60)
    assert (run.returncode, run.stdout) == (status, out), run.stderr


def test_goal_answers_for_lines_of_input_and_training_scrambles():
    run = subprocess.run([*ZELMO, "solve", "--goal", "eo", "--count", "2", "--moves", "-"],
                         input="F\nR\n", capture_output=True, text=True, timeout=60)
    assert (run.returncode, run.stdout) == (0, "F | F'\n | U\n")  # R keeps the edges oriented
    run = subprocess.run([*ZELMO, "scramble", "--subset", "oll", "--seed", "4", "--count", "2"],
                         capture_output=True, text=True, timeout=60)
    assert run.stdout.splitlines() == [" ".join(toolkit.scramble(s, subset="oll")) for s in (4, 5)]
