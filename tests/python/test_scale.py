"""Solving across processes: cubes pickle, so a process pool, or a Dask
cluster, carries them to other interpreters and the solutions back."""

import concurrent.futures
import multiprocessing

import pytest

from zelmo_toolkit import apply, random_cube, solve

SEEDS = range(24)


def assert_solved(cubes, solutions):
    assert len(solutions) == len(cubes)
    for cube, solution in zip(cubes, solutions):
        assert len(solution) <= 21 and apply(cube, solution).isSolved()


def test_a_process_pool_solves_scrambles():
    cubes = [random_cube(seed) for seed in SEEDS]
    # spawn: fresh interpreters that import the module themselves, as on
    # every platform, rather than forks of this one with its threads.
    context = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(2, mp_context=context) as pool:
        solutions = list(pool.map(solve, cubes, chunksize=4))
    assert_solved(cubes, solutions)
    assert solutions == [solve(cube) for cube in cubes]


def test_a_dask_cluster_solves_scrambles():
    distributed = pytest.importorskip("dask.distributed")
    cubes = [random_cube(seed) for seed in SEEDS]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            solutions = client.gather(client.map(solve, cubes))
    assert_solved(cubes, solutions)
