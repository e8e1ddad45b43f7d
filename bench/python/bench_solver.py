"""The solver from Python: the time distribution and lengths of solve over
random cubes, as the C++ bench measures them, and 1 against 4 threads.

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_solver.py [--cubes N] [--seed S] [--tables FILE]

The cubes are random_cube(seed + i) for i < N, the same as
zelmo_solver_bench's. With --tables FILE the solver has the exact tables
too, through prepare(cache=FILE): read from FILE, or built and written there
on the first run. Each time is one solve call as a caller sees it
(argument checks and the list of names included). A measurement, not a
test: it prints the figures beside the goals and always exits 0; the thread
ratio needs four idle cores (the load average is printed beside it).
"""

import argparse
import concurrent.futures
import os
import statistics
import time

import zelmo_toolkit


def distribution(title, cubes, **options):
    times, lengths, unsolved = [], [], 0
    for cube in cubes:
        start = time.perf_counter()
        try:
            lengths.append(len(zelmo_toolkit.solve(cube, **options)))
        except ValueError:
            unsolved += 1
        times.append(1000 * (time.perf_counter() - start))
    times.sort()

    def at(p):
        return times[min(len(times) - 1, int(p * len(times)))]

    print(
        f"{title}: {len(lengths)} solved, {unsolved} not; ms median {at(0.5):.3f} p90 {at(0.9):.3f}"
        f" p99 {at(0.99):.3f} max {times[-1]:.3f}; length mean {statistics.fmean(lengths or [0]):.2f}"
        f" max {max(lengths or [0])}"
    )
    return at(0.5), at(0.99), statistics.fmean(lengths or [0]), unsolved


# The goals of each set of tables: the small ones of prepare() and the exact
# ones of prepare(cache=FILE).
GOALS = {
    "small": dict(median21=0.3, p99_21=3, median20=0.7, p99_20=40, mean_best=19.5, prepare_ms=60),
    "exact": dict(median21=0.07, p99_21=0.8, median20=0.2, p99_20=15, mean_best=19.1, prepare_ms=150),
}


def cubes_per_second(cubes, threads):
    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        list(pool.map(zelmo_toolkit.solve, cubes))
    return len(cubes) / (time.perf_counter() - start)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cubes", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--tables", metavar="FILE", help="prepare(cache=FILE): the exact tables too")
    args = parser.parse_args()
    cubes = [zelmo_toolkit.random_cube(args.seed + i) for i in range(args.cubes)]

    had_file = args.tables is not None and os.path.exists(args.tables)
    goals = GOALS["small" if args.tables is None else "exact"]
    start = time.perf_counter()
    zelmo_toolkit.prepare(args.tables)
    prepare_ms = 1000 * (time.perf_counter() - start)
    what = ("small tables" if args.tables is None
            else "exact tables, read from the file" if had_file else "exact tables, built and written")
    print(f"prepare(): {prepare_ms:.1f} ms (goal <= {goals['prepare_ms']}), {what}")
    median21, p99_21, _, unsolved21 = distribution("max_length 21", cubes)
    median20, p99_20, _, unsolved20 = distribution("max_length 20", cubes, max_length=20)
    _, _, mean_best, unsolved_best = distribution("best in 10 ms", cubes, timeout=0.01)
    one, four = cubes_per_second(cubes, 1), cubes_per_second(cubes, 4)
    print(f"threads, max_length 21: {one:.0f} cubes/s on 1, {four:.0f} on 4: {four / one:.2f}x"
          f" (load average {os.getloadavg()[0]:.1f})")
    print(f"goals: 21 median <= {goals['median21']} ms, p99 <= {goals['p99_21']} ms;"
          f" 20 median <= {goals['median20']} ms, p99 <= {goals['p99_20']} ms;"
          f" 10 ms mean length <= {goals['mean_best']}, all solved; 4 threads >= 3.5x")
    missed = [
        name
        for name, met in [
            ("21 all solved", unsolved21 == 0),
            ("21 median", median21 <= goals["median21"]),
            ("21 p99", p99_21 <= goals["p99_21"]),
            ("20 all solved", unsolved20 == 0),
            ("20 median", median20 <= goals["median20"]),
            ("20 p99", p99_20 <= goals["p99_20"]),
            ("10 ms mean length", unsolved_best == 0 and mean_best <= goals["mean_best"]),
            ("prepare", prepare_ms <= goals["prepare_ms"]),
            ("4 threads", four / one >= 3.5),
        ]
        if not met
    ]
    print("missed: " + (", ".join(missed) if missed else "none"))


if __name__ == "__main__":
    main()
