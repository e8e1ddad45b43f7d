"""Million cube-moves per second of batch moves, and the ratios they aim for.

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_batch.py

Ways to turn many cubes by the same twenty moves, in one run: apply_batch on
rows of face words (one thread and four), the NumPy ways a user would write
it without zelmo (stickers as an (N, 54) uint8 array: one fancy-index
gather per move, or the moves composed first into one permutation and one
gather by it, the result kept), and c.R() in a Python loop; and one move,
apply_batch against one gather. Each figure is the rate of calls made back
to back, as a program turning batch after batch makes them: the best of
several rounds of a few calls, each round after one call that is not timed.
A lone call on four threads also wakes helpers that have gone to sleep,
which here adds a tenth of a millisecond or more. This is a measurement,
not a test: it reports a missed goal but always exits 0. The four-thread
figures need four idle cores to mean anything; the load average is printed
beside them. They are also taken on ten times the cubes, 24 MB of rows.
"""

import os
import sys
import time

import numpy

import zelmo
import zelmo_toolkit

CUBES = 100_000
MANY_CUBES = 10 * CUBES
ROUNDS = 15
CALLS = 5
TWENTY = "R U R' U' F2 L D' B2 U2 R2 F' D B L2 U' F R' D2 B' L".split()


def best_seconds(cases, rounds=ROUNDS):
    """Best seconds a call of each case takes, as the mean of CALLS calls
    made back to back after one that is not timed. The cases take turns in
    every round, so that a change in machine load touches all of them
    alike."""
    best = dict.fromkeys(cases, float("inf"))
    for _ in range(rounds):
        for name, run in cases.items():
            run()
            start = time.perf_counter()
            for _ in range(CALLS):
                run()
            best[name] = min(best[name], (time.perf_counter() - start) / CALLS)
    return best


def gather_indices(name):
    """For the move `name`, the sticker index (9 * slot + index, storage
    order) each sticker of the result is taken from. Found by turning 54
    rows that each mark one sticker with code 1 on a field of 0s."""
    marks = numpy.zeros((54, 6), dtype=numpy.uint32)
    for position in range(54):
        marks[position, position // 9] = 1 << (3 * (position % 9))
    zelmo_toolkit.apply_batch(marks, [name])
    source = numpy.empty(54, dtype=numpy.intp)
    for position in range(54):
        word = int(numpy.flatnonzero(marks[position])[0])
        index = (int(marks[position, word]).bit_length() - 1) // 3
        source[9 * word + index] = position
    return source


def stickers_of(states):
    """(N, 54) uint8 sticker codes of (N, 6) uint32 rows."""
    shifts = numpy.arange(0, 27, 3, dtype=numpy.uint32)
    return ((states[:, :, None] >> shifts) & 7).astype(numpy.uint8).reshape(len(states), 54)


def main():
    states = zelmo_toolkit.random_states(CUBES, seed=2026)
    indices = [gather_indices(name) for name in TWENTY]
    moves = CUBES * len(TWENTY)

    # The same result both ways, or the comparison means nothing.
    turned = states.copy()
    zelmo_toolkit.apply_batch(turned, TWENTY)
    gathered = stickers_of(states)
    for source in indices:
        gathered = gathered[:, source]
    assert numpy.array_equal(gathered, stickers_of(turned)), "gather and apply_batch disagree"

    stickers = stickers_of(states)
    composed = numpy.arange(54)
    for source in indices:
        composed = composed[source]
    assert numpy.array_equal(stickers[:, composed], gathered), "the composed gather disagrees"
    kept = {}

    def numpy_gather():
        s = stickers
        for source in indices:
            s = s[:, source]

    def composed_gather():
        kept["twenty"] = stickers[:, composed]

    def one_gather():
        kept["one"] = stickers[:, indices[0]]

    rows = states.copy()
    many = numpy.tile(states, (MANY_CUBES // CUBES, 1))
    cube = zelmo.Cube()
    loop_moves = 20_000

    def proxy_loop():
        c = cube
        for _ in range(loop_moves):
            c = c.R()

    seconds = best_seconds({
        "one": lambda: zelmo_toolkit.apply_batch(rows, TWENTY),
        "four": lambda: zelmo_toolkit.apply_batch(rows, TWENTY, threads=4),
        "gather": numpy_gather,
        "composed": composed_gather,
        "one move": lambda: zelmo_toolkit.apply_batch(rows, TWENTY[:1]),
        "one gather": one_gather,
        "many one": lambda: zelmo_toolkit.apply_batch(many, TWENTY),
        "many four": lambda: zelmo_toolkit.apply_batch(many, TWENTY, threads=4),
        "proxy": proxy_loop,
    })
    one, four, gather = seconds["one"], seconds["four"], seconds["gather"]
    many_one, many_four, proxy = seconds["many one"], seconds["many four"], seconds["proxy"]

    rate = {
        "apply_batch, 1 thread": moves / one,
        "apply_batch, 4 threads": moves / four,
        f"{MANY_CUBES} cubes, 1 thread": MANY_CUBES * len(TWENTY) / many_one,
        f"{MANY_CUBES} cubes, 4 threads": MANY_CUBES * len(TWENTY) / many_four,
        "NumPy, a gather per move": moves / gather,
        "NumPy, one composed gather": moves / seconds["composed"],
        "c.R() in a loop": loop_moves / proxy,
        "one move, apply_batch": CUBES / seconds["one move"],
        "one move, NumPy gather": CUBES / seconds["one gather"],
    }
    print(f"Python {sys.version.split()[0]}, NumPy {numpy.__version__}, {CUBES} cubes x "
          f"{len(TWENTY)} moves, best of {ROUNDS} rounds of {CALLS} calls; load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print("Million cube-moves per second")
    for name, value in rate.items():
        print(f"  {name:<30}{value / 1e6:9.1f}")

    goals = [
        ("1 thread / gather per move", gather / one, 2.0),
        ("1 thread / composed gather", seconds["composed"] / one, 2.0),
        ("one move / one gather", seconds["one gather"] / seconds["one move"], 2.0),
        ("1 thread / c.R() loop", rate["apply_batch, 1 thread"] / rate["c.R() in a loop"], 50.0),
        ("4 threads / 1 thread", one / four, 3.5),
        (f"the same, {MANY_CUBES} cubes", many_one / many_four, 3.5),
    ]
    print("Ratios")
    for name, ratio, goal in goals:
        print(f"  {name:<30}{ratio:9.2f}   goal >= {goal:<5} {'met' if ratio >= goal else 'MISSED'}")


if __name__ == "__main__":
    main()
