"""The pattern search from Python against its goals: over the same random
cubes (random_cube(2026 + i)), one thread, after each goal's tables are
built, the time distribution of solve_to; and scramble(subset="ll").

    PYTHONPATH=build/binding python bench/python/bench_patterns.py [--cubes N]

A measurement, not a test: it prints every figure beside its goal.
"""

import argparse
import statistics
import time

import zelmo
import zelmo_toolkit as toolkit

GOALS = [("cross", False, 0.2), ("cross", True, 1.0), ("xcross", False, 20.0), ("eo", False, 0.1),
         ("dr", False, 1.0)]


def timed(function, *arguments, **options):
    start = time.perf_counter()
    result = function(*arguments, **options)
    return (time.perf_counter() - start) * 1000, result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cubes", type=int, default=1000)
    cubes = [toolkit.random_cube(2026 + i) for i in range(parser.parse_args().cubes)]
    print(f"solve_to from Python: {len(cubes)} random cubes, one thread")
    for name, any_orientation, goal in GOALS:
        build, _ = timed(toolkit.solve_to, zelmo.Cube(), name, any_orientation=any_orientation)
        times = [timed(toolkit.solve_to, cube, name, any_orientation=any_orientation)[0] for cube in cubes]
        print(f"  {name:7}{' any' if any_orientation else '    '} build {build:7.0f} ms | median "
              f"{statistics.median(times):.4f} ms max {max(times):.4f} ms | goal median {goal} ms")
    toolkit.scramble(0, subset="ll")
    times = [timed(toolkit.scramble, 2026 + i, subset="ll")[0] for i in range(len(cubes))]
    print(f"  scramble(subset='ll') median {statistics.median(times):.3f} ms | goal median 5 ms")


if __name__ == "__main__":
    main()
