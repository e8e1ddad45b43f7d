"""zelmo_toolkit.solve_optimal, distance and prepare_optimal from Python:
shortest answers, every shortest one with count, stops that name the length
proved (timeout, Ctrl-C), clean errors, the table file, and the CLI.

The searches run on the phase-1 table (about a second to build), or on the
flip-slice table (milliseconds) where ZELMO_SKIP_EXACT_TABLES=1 asks the
re-runs of this suite to build nothing big."""

import errno
import os
import random
import signal
import subprocess
import sys
import threading
import time

import pytest

import zelmo
import zelmo_toolkit as toolkit
from zelmo_strings import StringVector

SMALL = os.environ.get("ZELMO_SKIP_EXACT_TABLES") == "1"
MEMORY = toolkit.FLIP_SLICE_TABLE_BYTES if SMALL else toolkit.PHASE1_TABLE_BYTES
FACE_TURNS = [face + turn for face in "URFDLB" for turn in ("", "2", "'")]


@pytest.fixture(scope="module", autouse=True)
def table():
    toolkit.prepare_optimal(memory=MEMORY)


def solves(cube, solution):
    return cube.apply_moves(StringVector(solution)).isSolved()


@pytest.mark.parametrize("moves, length", [
    ("", 0), ("X Y", 0), ("R", 1), ("R U", 2), ("U D", 2), ("R U R' U'", 4),
    ("Y R U2 F' L", 4), ("R2 L2 U2 D2 F2 B2", 6),
])
def test_short_cubes_get_their_distance(moves, length):
    cube = toolkit.apply(zelmo.Cube(), moves)
    best = toolkit.solve_optimal(cube)
    assert toolkit.distance(cube) == length == len(best[0])
    assert len(best) == 1 and solves(cube, best[0])


def test_scrambles_are_solved_in_at_most_their_length():
    rng = random.Random(3)
    for length in range(5, 9 if SMALL else 13):
        scramble = [rng.choice(FACE_TURNS) for _ in range(length)]
        cube = toolkit.apply(zelmo.Cube(), scramble)
        [best] = toolkit.solve_optimal(cube, threads=2)
        assert len(best) <= length and solves(cube, best)


def test_count_gives_distinct_shortest_solutions_the_same_on_threads():
    cube = toolkit.apply(zelmo.Cube(), "U D R2 L2 F")
    every = toolkit.solve_optimal(cube, count=1000)
    assert len(every) == len({tuple(s) for s in every}) >= 4
    assert all(len(s) == 5 and solves(cube, s) for s in every)
    assert toolkit.solve_optimal(cube, count=3, threads=3) == every[:3]


def test_a_timeout_is_no_solution_naming_the_length_proved():
    with pytest.raises(toolkit.NoSolution) as stopped:
        toolkit.solve_optimal(toolkit.random_cube(2026), timeout=0.2, threads=2)
    assert isinstance(stopped.value, ValueError)
    assert 0 <= stopped.value.proved < 18
    assert f"at most {stopped.value.proved} moves" in str(stopped.value)


def test_ctrl_c_stops_the_search_and_other_threads_run_meanwhile():
    counted = 0
    searching = True

    def count():
        nonlocal counted
        while searching:
            counted += 1

    counter = threading.Thread(target=count)
    counter.start()
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    start = time.monotonic()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            toolkit.solve_optimal(toolkit.random_cube(2026), threads=2)
    finally:
        searching = False
        counter.join()
        timer.join()
    assert time.monotonic() - start < 5
    assert counted > 1000


@pytest.mark.parametrize("arguments, error", [
    ({"count": 0}, ValueError), ({"count": 1.0}, TypeError), ({"count": True}, TypeError),
    ({"threads": -1}, ValueError), ({"threads": "2"}, TypeError),
    ({"timeout": -1}, ValueError), ({"timeout": "1"}, TypeError),
])
def test_bad_arguments_are_refused(arguments, error):
    with pytest.raises(error):
        toolkit.solve_optimal(zelmo.Cube().R(), **arguments)


def test_bad_cubes_and_table_arguments_are_refused():
    with pytest.raises(TypeError):
        toolkit.distance("UUU")
    with pytest.raises(ValueError):
        toolkit.prepare_optimal(memory=toolkit.FLIP_SLICE_TABLE_BYTES - 1)
    with pytest.raises(TypeError):
        toolkit.prepare_optimal(cache=3, memory=MEMORY)
    with pytest.raises(ValueError):
        toolkit.prepare_optimal(cache="", memory=MEMORY)


def test_the_table_file_is_written_read_and_replaced(tmp_path):
    path = tmp_path / "optimal.tables"
    toolkit.prepare_optimal(cache=path, memory=MEMORY)
    valid = path.read_bytes()
    assert os.listdir(tmp_path) == [path.name]
    written = path.stat().st_mtime_ns
    toolkit.prepare_optimal(cache=os.fsencode(path), memory=MEMORY)
    assert path.stat().st_mtime_ns == written
    path.write_bytes(valid[: len(valid) // 2])
    toolkit.prepare_optimal(cache=str(path), memory=MEMORY)
    assert path.read_bytes() == valid
    with pytest.raises(FileNotFoundError) as missing:
        toolkit.prepare_optimal(cache=tmp_path / "no folder" / "file", memory=MEMORY)
    assert missing.value.errno == errno.ENOENT
    with pytest.raises(IsADirectoryError):
        toolkit.prepare_optimal(cache=tmp_path, memory=MEMORY)


def zelmo_cli(*arguments, stdin=""):
    return subprocess.run([sys.executable, "-m", "zelmo_toolkit", *arguments], input=stdin,
                          capture_output=True, text=True, encoding="utf-8", timeout=60)


def test_the_command_line_prints_shortest_solutions_and_distances(tmp_path):
    small = ("--memory", str(toolkit.FLIP_SLICE_TABLE_BYTES))
    cache = tmp_path / "optimal.tables"
    run = zelmo_cli("distance", "--moves", "R U", "--cache", str(cache), *small)
    assert (run.returncode, run.stdout, run.stderr) == (0, "2\n", f"zelmo: built the optimal table into the cache file {cache}\n")
    run = zelmo_cli("distance", "--moves", "R U", "--cache", str(cache), *small)
    assert (run.returncode, run.stdout, run.stderr) == (0, "2\n", "")
    run = zelmo_cli("distance", "--moves", "R U F", *small)
    assert (run.returncode, run.stdout, run.stderr) == (0, "3\n", "")
    run = zelmo_cli("solve", "--optimal", "--count", "9", "--moves", "U D", *small)
    assert (run.returncode, sorted(run.stdout.split("\n"))) == (0, ["", "D' U'", "U' D'"])
    run = zelmo_cli("distance", "--moves", "-", *small, stdin="R\nR U\nnot a move\n")
    assert (run.returncode, run.stdout) == (1, "1\n2\n\n")
    assert "line 3" in run.stderr
    for usage in (["solve", "--count", "2", "--moves", "R"], ["distance"],
                  ["solve", "--optimal", "--count", "2", "--moves", "-"]):
        assert zelmo_cli(*usage).returncode == 2
