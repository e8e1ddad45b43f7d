"""Fixtures shared by the Python test files: the solver's cache file, whose
table takes seconds on every core to build, so it is built once a session."""

import concurrent.futures
import dataclasses
import os
import pathlib
import time

import pytest

import zelmo
import zelmo_toolkit as toolkit

# Cubes and bounds whose solutions may not change when solve gets the exact
# tables: random states at the default bound and at 20, and a short scramble
# at its own length, where the search must be exhaustive below it.
CACHE_CASES = [(toolkit.random_cube(seed), 21) for seed in range(4)] + [
    (toolkit.random_cube(seed), 20) for seed in (4, 5)
] + [(toolkit.apply(zelmo.Cube(), "R U2 F' L D2 B"), 6)]


def solutions(cases):
    return [toolkit.solve(cube, max_length=bound) for cube, bound in cases]


@dataclasses.dataclass(frozen=True)
class BuiltCache:
    path: pathlib.Path
    # CPU seconds of the build, every thread's: what a rebuild would cost.
    build_seconds: float
    # How often this thread woke while another built the file: more than a
    # few when the build let go of the interpreter lock.
    woken_meanwhile: int


@pytest.fixture(scope="session")
def answers_without_exact_tables():
    """Solutions of CACHE_CASES found before this process has the exact tables."""
    return solutions(CACHE_CASES)


@pytest.fixture(scope="session")
def solver_cache(tmp_path_factory, answers_without_exact_tables):
    """A cache file built by prepare(cache=...) in a folder of its own; this
    process solves with the exact tables from then on."""
    if os.environ.get("ZELMO_SKIP_EXACT_TABLES") == "1":
        # Set by the gates that run this suite again (under ASan, against
        # installed wheels): the build takes seconds each time, and the main
        # run has tested it.
        pytest.skip("ZELMO_SKIP_EXACT_TABLES=1: the exact tables are tested in the main run")
    path = tmp_path_factory.mktemp("solver-cache") / "solver.tables"
    woken = 0
    start = time.process_time()
    with concurrent.futures.ThreadPoolExecutor(1) as pool:
        built = pool.submit(toolkit.prepare, cache=path)
        while not built.done():
            time.sleep(0.01)
            woken += 1
        built.result()
    return BuiltCache(path, time.process_time() - start, woken)
