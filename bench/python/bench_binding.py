"""Nanoseconds per call of the binding's hot paths, and the ratios it aims for.

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_binding.py

Every figure comes from the same run, so the ratios compare like with like;
the absolute numbers depend on the machine. Each is the best of several
rounds of an automatically sized loop. This is a measurement, not a test:
it reports a missed goal but always exits 0.
"""

import random
import sys
import timeit

import _zelmo
import zelmo
from zelmo_strings import StringVector

ROUNDS = 30

TWENTY = StringVector("R U R' U' F2 l d' M S2 X E' b2 u r' B D2 L f' Y Z2".split())

# A move in plain Python for comparison: the state as a 54-tuple, the move as
# the tuple of indices that the new state is gathered from.
rng = random.Random(54)
PERMUTATION = tuple(rng.sample(range(54), 54))
STATE = tuple(rng.randrange(1, 7) for _ in range(54))


def python_move(state, permutation=PERMUTATION):
    return tuple([state[i] for i in permutation])


def measure(cases):
    """Best ns per call of each case; the cases take turns in every round, so
    that a change in machine load touches all of them alike."""
    timers = {name: timeit.Timer(stmt, globals=names) for name, (stmt, names) in cases.items()}
    # Short loops (about 50 ms) in many rounds: the best round of each case
    # is then seldom one that the machine spent elsewhere.
    numbers = {name: max(1, timer.autorange()[0] // 4) for name, timer in timers.items()}
    best = dict.fromkeys(timers, float("inf"))
    for _ in range(ROUNDS):
        for name, timer in timers.items():
            best[name] = min(best[name], timer.timeit(numbers[name]) / numbers[name] * 1e9)
    return best


def main():
    c = zelmo.Cube().R().U()
    d = zelmo.Cube().R().U()
    ns = measure({
        "c.R()": ("c.R()", {"c": c}),
        "_zelmo.Cube_R(c)": ("_zelmo.Cube_R(c)", {"_zelmo": _zelmo, "c": c}),
        "_zelmo.Cube_R(c.this)": ("_zelmo.Cube_R(p)", {"_zelmo": _zelmo, "p": c.this}),
        "c.isSolved()": ("c.isSolved()", {"c": c}),
        "Cube()": ("Cube()", {"Cube": zelmo.Cube}),
        "str(c)": ("str(c)", {"c": c}),
        "c == d": ("c == d", {"c": c, "d": d}),
        "c.apply_moves(20 names)": ("c.apply_moves(v)", {"c": c, "v": TWENTY}),
        "plain-Python move": ("move(s)", {"move": python_move, "s": STATE}),
    })
    per_move = ns["c.apply_moves(20 names)"] / len(TWENTY)

    print(f"Python {sys.version.split()[0]}, ns per call (best of {ROUNDS} rounds)")
    for name, value in ns.items():
        print(f"  {name:<26}{value:9.1f}")
    print(f"  {'apply_moves, per move':<26}{per_move:9.1f}")

    goals = [
        ("c.R() / _zelmo.Cube_R(c)", ns["c.R()"] / ns["_zelmo.Cube_R(c)"], "<=", 1.5),
        ("plain-Python move / c.R()", ns["plain-Python move"] / ns["c.R()"], ">=", 5.0),
        ("(c == d) / c.isSolved()", ns["c == d"] / ns["c.isSolved()"], "<=", 2.0),
        ("proxy move / apply_moves per move", ns["c.R()"] / per_move, ">=", 10.0),
    ]
    print("Ratios")
    for name, ratio, sense, goal in goals:
        met = ratio <= goal if sense == "<=" else ratio >= goal
        print(f"  {name:<36}{ratio:7.2f}   goal {sense} {goal:<4} {'met' if met else 'MISSED'}")
    print("Argument lookup")
    print(f"  proxy / bare pointer object: "
          f"{ns['_zelmo.Cube_R(c)'] / ns['_zelmo.Cube_R(c.this)']:.2f}")


if __name__ == "__main__":
    main()
