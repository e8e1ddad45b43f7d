"""zelmo_toolkit.solve and prepare from Python: answers that solve the cube
within the bound, clean errors for bad arguments, a search that lets other
threads run, and the cache file of the exact tables: written once, read
after, replaced when damaged, an OSError when unusable."""

import ast
import errno
import fractions
import math
import os
import pathlib
import random
import signal
import socket
import stat
import textwrap
import threading

import pytest

import _zelmo
import zelmo
import zelmo_toolkit as toolkit
from conftest import CACHE_CASES, solutions
from support import run_child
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
        assert solves(cube, toolkit.solve(cube), k)  # up to 10 without asking


def test_a_cube_near_solved_gets_a_shortest_solution():
    assert toolkit.solve(toolkit.apply(zelmo.Cube(), "R U R' U'")) == ["U", "R", "U'", "R'"]


def test_a_budget_returns_the_shortest_found():
    cube = toolkit.random_cube(11)
    first = toolkit.solve(cube)
    assert solves(cube, toolkit.solve(cube, timeout=0.1), len(first))
    four = zelmo.Cube().R().U2().F_prime().D()
    assert len(toolkit.solve(four, timeout=600)) == 4  # proven shortest, no wait


@pytest.mark.parametrize(
    "max_length, timeout, message",
    [
        (1, None, "no solution of at most 1 move exists (no time budget)"),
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
        ((zelmo.Cube(), 21, -(10**400)), ValueError),
    ],
)
def test_bad_arguments_are_refused(arguments, error):
    with pytest.raises(error):
        toolkit.solve(*arguments)


def test_huge_bounds_and_budgets_are_accepted():
    cube = toolkit.random_cube(4)
    assert solves(cube, toolkit.solve(cube, max_length=10**30), 30)
    # Budgets past float's range are no limit, as inf is.
    for budget in (float("inf"), 1e300, 10**400, fractions.Fraction(10**400, 3)):
        assert toolkit.solve(zelmo.Cube().R(), timeout=budget) == ["R'"], budget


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


# Ctrl-C half a second into the call, in a child (a search that missed it
# would run for minutes): KeyboardInterrupt soon after, and nothing written.
INTERRUPTED = """
import os, signal, threading, time
import zelmo_toolkit as toolkit
toolkit.prepare()
threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
start = time.monotonic()
try:
    {call}
    print("finished")
except KeyboardInterrupt:
    print("interrupted after", time.monotonic() - start - 0.5)
"""


@pytest.mark.parametrize("call", [
    "toolkit.solve(toolkit.random_cube(1), max_length=15)",
    "toolkit.prepare(cache=os.environ['CACHE'])",
], ids=["solve", "prepare(cache)"])
def test_ctrl_c_stops_long_work_at_once(tmp_path, call):
    child = run_child(INTERRUPTED.format(call=call), timeout=60, CACHE=str(tmp_path / "solver.tables"))
    assert child.returncode == 0, child.stderr
    said, _, seconds = child.stdout.rpartition(" ")
    assert said == "interrupted after", child.stdout
    assert float(seconds) < 5
    assert os.listdir(tmp_path) == []  # neither the file nor a temporary one


def test_a_build_killed_midway_leaves_no_file(tmp_path):
    killed = run_child("""
        import os, signal, threading
        import zelmo_toolkit as toolkit
        toolkit.prepare()
        threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGKILL)).start()
        toolkit.prepare(cache=os.environ["CACHE"])
    """, timeout=60, CACHE=str(tmp_path / "solver.tables"))
    assert killed.returncode == -signal.SIGKILL, killed.stderr
    assert os.listdir(tmp_path) == []  # no temporary file made before the build


# ----- The cache file of the exact tables ---------------------------------------
# solver_cache (conftest.py) builds the file once a session. The checks that
# nothing is built run in a fresh interpreter, which holds no exact tables
# yet, and compare each call's CPU time (all threads) with the build's; a
# child that builds anyway is stopped by a CPU limit rather than waited for.

PREPARE_EACH = """
import ast, os, resource, time
resource.setrlimit(resource.RLIMIT_CPU, (int(os.environ["CPU_SECONDS"]), resource.RLIM_INFINITY))
import zelmo_toolkit as toolkit
toolkit.prepare()  # the pair tables, so that what is timed is the exact ones
for path in ast.literal_eval(os.environ["PATHS"]):
    start = time.process_time()
    try:
        toolkit.prepare(cache=path)
        outcome = None
    except OSError as error:
        outcome = (type(error).__name__, error.errno, error.filename)
    print(repr((outcome, time.process_time() - start)))
"""


def prepare_each_in_a_fresh_process(paths, build_seconds, then=""):
    """prepare(cache=path) for each path in turn: each call's outcome (None,
    or the OSError's type name, errno and filename), each checked to have
    taken well under a build's CPU time (and the whole under a minute: a
    FIFO could block); then the output lines of `then`."""
    limit = math.ceil(1 + build_seconds / 4)
    child = run_child(PREPARE_EACH + textwrap.dedent(then), PATHS=repr(paths), CPU_SECONDS=str(limit), timeout=60)
    assert child.returncode != -signal.SIGXCPU, f"{paths!r}: over {limit} CPU s, a build takes {build_seconds:.2f}"
    assert child.returncode == 0, child.stderr
    lines = child.stdout.splitlines()
    assert len(lines) >= len(paths), child.stdout
    outcomes = []
    for path, line in zip(paths, lines):
        outcome, seconds = ast.literal_eval(line)
        assert seconds < build_seconds / 4, f"{path!r}: {seconds:.2f} CPU s, a build takes {build_seconds:.2f}"
        outcomes.append(outcome)
    return outcomes, lines[len(paths):]


def test_a_cache_file_is_written_once_then_read_by_a_fresh_process(solver_cache, answers_without_exact_tables):
    path = solver_cache.path
    assert os.listdir(path.parent) == [path.name]  # no temporary file left behind
    before = path.stat()
    outcomes, [answers] = prepare_each_in_a_fresh_process(
        [str(path), os.fsencode(path)], solver_cache.build_seconds,
        then="from conftest import CACHE_CASES, solutions\nprint(solutions(CACHE_CASES))\n")
    assert outcomes == [None, None]
    assert ast.literal_eval(answers) == answers_without_exact_tables
    after = path.stat()
    assert (after.st_ino, after.st_mtime_ns, after.st_size) == (before.st_ino, before.st_mtime_ns, before.st_size)


def test_building_the_cache_lets_python_run_and_keeps_the_solutions(solver_cache, answers_without_exact_tables):
    assert solver_cache.woken_meanwhile >= 3
    assert solutions(CACHE_CASES) == answers_without_exact_tables


def flip(data, offset):
    return data[:offset] + bytes([data[offset] ^ 0x40]) + data[offset + 1:]


DAMAGES = {
    "truncated": lambda data: data[: len(data) // 2],
    "one byte longer": lambda data: data + b"\0",
    "a header byte changed": lambda data: flip(data, 0),
    "a table byte changed": lambda data: flip(data, len(data) // 2),
}


@pytest.mark.parametrize("damage", DAMAGES.values(), ids=DAMAGES.keys())
def test_a_damaged_cache_file_is_replaced_by_a_valid_one(solver_cache, tmp_path, damage):
    valid = solver_cache.path.read_bytes()
    path = tmp_path / "solver.tables"
    path.write_bytes(damage(valid))
    toolkit.prepare(cache=path)
    assert path.read_bytes() == valid
    assert os.listdir(tmp_path) == [path.name]


def read_only_folder(tmp_path):
    """A folder in which this process may not create files; root may create
    them in any folder of its own, but not in /sys."""
    if os.geteuid() == 0:
        return pathlib.Path("/sys")
    folder = tmp_path / "read-only"
    folder.mkdir(mode=0o555)
    return folder


def files_of_other_kinds(folder):
    """A FIFO, a socket and (for root) a character device like /dev/null,
    each with the test that it is still one."""
    made = {folder / "a fifo": stat.S_ISFIFO, folder / "a socket": stat.S_ISSOCK}
    os.mkfifo(folder / "a fifo")
    with socket.socket(socket.AF_UNIX) as listener:
        listener.bind(str(folder / "a socket"))
    if os.geteuid() == 0:
        os.mknod(folder / "a device", 0o600 | stat.S_IFCHR, os.makedev(1, 3))
        made[folder / "a device"] = stat.S_ISCHR
    return made


def test_an_unusable_cache_path_is_an_os_error_before_anything_is_built(solver_cache, tmp_path):
    (tmp_path / "a file").write_bytes(b"")
    (tmp_path / "a folder").mkdir()
    others = files_of_other_kinds(tmp_path)
    rows = [  # the path, and the errors it may give
        (tmp_path / "missing" / "solver.tables", {errno.ENOENT}),
        (os.fsencode(tmp_path) + b"/missing\xff/solver.tables", {errno.ENOENT}),
        (tmp_path / "a file" / "solver.tables", {errno.ENOTDIR}),
        (read_only_folder(tmp_path) / "solver.tables", {errno.EACCES, errno.EPERM, errno.EROFS}),
        (tmp_path / "a folder", {errno.EISDIR}),
        *[(path, {errno.EINVAL}) for path in others],
    ]
    paths = [path if isinstance(path, bytes) else str(path) for path, _ in rows]
    listing = sorted(os.listdir(tmp_path))
    outcomes, _ = prepare_each_in_a_fresh_process(paths, solver_cache.build_seconds)
    for path, (_, errors), outcome in zip(paths, rows, outcomes):
        assert outcome is not None, f"{path!r} was taken"
        kind, number, filename = outcome
        assert number in errors and filename == path, (path, outcome)
        assert kind == type(OSError(number, "")).__name__, (path, outcome)
    assert sorted(os.listdir(tmp_path)) == listing  # no temporary file left behind
    for path, still in others.items():
        assert still(os.lstat(path).st_mode), f"{path} was replaced"


# A child forked while a thread of its parent builds the cache file: its own
# prepare finds no lock held by a thread it does not have.
FORKED_DURING_A_BUILD = """
import os, signal, threading, time
import zelmo_toolkit as toolkit
toolkit.prepare()
threading.Thread(target=toolkit.prepare, kwargs={"cache": os.environ["BUILT_MEANWHILE"]}, daemon=True).start()
time.sleep(0.3)
pid = os.fork()
if pid == 0:
    signal.alarm(30)  # a child that hangs ends
    toolkit.prepare(cache=os.environ["GOOD"])
    os._exit(0 if toolkit.solve(toolkit.random_cube(1)) else 1)
print(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]), flush=True)
os._exit(0)  # not waiting for the parent's build
"""


def test_a_child_forked_during_a_build_prepares_its_own(solver_cache, tmp_path):
    child = run_child(FORKED_DURING_A_BUILD, timeout=60, GOOD=str(solver_cache.path),
                      BUILT_MEANWHILE=str(tmp_path / "solver.tables"))
    assert (child.returncode, child.stdout) == (0, "0\n"), child.stderr


class FsPathOfInt:
    def __fspath__(self):
        return 5


@pytest.mark.parametrize(
    "cache, error, words",
    [
        (5, TypeError, "or None, not int"),
        (bytearray(b"solver.tables"), TypeError, "not bytearray"),
        (["solver.tables"], TypeError, "not list"),
        (FsPathOfInt(), TypeError, "__fspath__"),
        ("", ValueError, "empty path"),
        (b"", ValueError, "empty path"),
        ("solver\0.tables", ValueError, "null"),
    ],
)
def test_a_bad_cache_argument_is_refused(cache, error, words):
    with pytest.raises(error, match=words):
        toolkit.prepare(cache=cache)
