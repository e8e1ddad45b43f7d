"""Solving across processes: cubes pickle, so a process pool, or a Dask
cluster, carries them to other interpreters and the solutions back."""

import concurrent.futures
import multiprocessing
import pathlib
import re

import pytest

from zelmo_toolkit import random_cube, solve

PAGE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "scale.md"


def page_example(marker):
    """The Scale page's one Python example that mentions `marker`."""
    blocks = re.findall(r"^```python\n(.*?)^```", PAGE.read_text(encoding="utf-8"), re.M | re.S)
    [example] = [block for block in blocks if marker in block]
    return example


def run_as_main(example):
    namespace = {"__name__": "__main__"}
    exec(compile(example, str(PAGE), "exec"), namespace)
    return namespace


def test_a_process_pool_solves_cubes_as_this_process_does():
    cubes = [random_cube(seed) for seed in range(24)]
    # spawn: fresh interpreters that import the module themselves, as on
    # every platform, rather than forks of this one with its threads.
    context = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(2, mp_context=context) as pool:
        solutions = list(pool.map(solve, cubes, chunksize=4))
    assert solutions == [solve(cube) for cube in cubes]


def test_the_dask_example_solves_scrambles():
    pytest.importorskip("dask.distributed")
    example = page_example("LocalCluster")
    # A tenth of its cubes keeps the test quick, on two cores or under ASan.
    assert example.count("range(1000)") == 1
    # Its own assert checks every solution.
    assert len(run_as_main(example.replace("range(1000)", "range(100)"))["solutions"]) == 100
