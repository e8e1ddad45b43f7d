"""Optimal solving from Python: distance() over a few cubes, as a caller
sees it (argument checks and the interpreter lock's release included).

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_optimal.py [--cubes N] [--threads T]
        [--length L] [--tables FILE] [--superflip]

By default the search has the phase-1 table (built in memory, a second or
two) and the cubes are the first L turns (16 by default) of scramble(2026 +
i) for i < N, which that table answers in about a second each on 8
threads. With --tables FILE it has
the sorted-slice table, through prepare_optimal(cache=FILE) (read from FILE,
or built and written there on the first run), and the cubes are
random_cube(2026 + i), the same as zelmo_optimal_bench's. A measurement,
not a test: it prints each cube's time and length, then the median, the
largest and the lengths, and always exits 0.
"""

import argparse
import collections
import os
import statistics
import time

import zelmo
import zelmo_toolkit


def cubes_of(arguments):
    if arguments.tables:
        return [zelmo_toolkit.random_cube(2026 + i) for i in range(arguments.cubes)]
    return [zelmo_toolkit.apply(zelmo.Cube(), zelmo_toolkit.scramble(2026 + i)[: arguments.length])
            for i in range(arguments.cubes)]


# Every edge flipped in place: a well-known sequence of 20 face turns.
SUPERFLIP = "U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2"


def timed(cube, threads):
    start = time.perf_counter()
    length = zelmo_toolkit.distance(cube, threads=threads)
    return time.perf_counter() - start, length


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cubes", type=int, default=3)
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--length", type=int, default=16)
    parser.add_argument("--tables", metavar="FILE")
    parser.add_argument("--superflip", action="store_true")
    arguments = parser.parse_args()

    start = time.perf_counter()
    if arguments.tables:
        existed = os.path.exists(arguments.tables)
        zelmo_toolkit.prepare_optimal(arguments.tables, zelmo_toolkit.SORTED_SLICE_TABLE_BYTES)
        how = "read (or rebuilt)" if existed else "built"
        name = "sorted-slice"
    else:
        zelmo_toolkit.prepare_optimal(memory=zelmo_toolkit.PHASE1_TABLE_BYTES)
        how, name = "built", "phase-1"
    print(f"table {name}: {how} in {time.perf_counter() - start:.2f} s", flush=True)

    if arguments.superflip:
        seconds, length = timed(zelmo_toolkit.apply(zelmo.Cube(), SUPERFLIP), arguments.threads)
        print(f"superflip: {length} moves in {seconds:.2f} s on {arguments.threads} threads", flush=True)
    runs = []
    for i, cube in enumerate(cubes_of(arguments)):
        runs.append(timed(cube, arguments.threads))
        print(f"cube {i}: {runs[-1][1]} moves, {runs[-1][0]:.2f} s", flush=True)
    if runs:
        times = [seconds for seconds, _ in runs]
        lengths = collections.Counter(length for _, length in runs)
        print(f"{len(runs)} cubes on {arguments.threads} threads: median {statistics.median(times):.2f} s,"
              f" max {max(times):.2f} s; lengths " + ", ".join(f"{k}: {lengths[k]}" for k in sorted(lengths)))


if __name__ == "__main__":
    main()
