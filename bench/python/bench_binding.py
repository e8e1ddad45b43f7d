"""Nanoseconds per call of the binding's hot paths, and the ratios it aims for.

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_binding.py [--json FILE]

Every figure comes from the same run, so the ratios compare like with like;
the absolute numbers depend on the machine. Each is the best of several
rounds of an automatically sized loop. With valgrind on PATH the run also
counts the instructions of the calls in COUNTED, which do not depend on the
machine's load: callgrind runs this file once per case, and the count of a
run with no call is taken off. Both include the loop timeit wraps around the
statement, which the empty statement shows. --json saves the figures for
bench/python/versions.py, which sets the interpreters side by side.

This is a measurement, not a test: it reports a missed goal but always
exits 0. The plain-Python move is the interpreter's own speed, so its ratio
moves with the interpreter version while the binding's calls move less.
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import timeit

import _zelmo
import zelmo
from zelmo_strings import StringVector

ROUNDS = 30
# The calls whose instructions are counted, and how many of each.
COUNTED = ("c.R()", "_zelmo.Cube_R(c)", "c == d", "Cube()", "empty statement")
COUNTED_CALLS = 20000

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


def cases():
    """Each case's statement and the names it uses."""
    c = zelmo.Cube().R().U()
    d = zelmo.Cube().R().U()
    return {
        "c.R()": ("c.R()", {"c": c}),
        "_zelmo.Cube_R(c)": ("_zelmo.Cube_R(c)", {"_zelmo": _zelmo, "c": c}),
        "_zelmo.Cube_R(c.this)": ("_zelmo.Cube_R(p)", {"_zelmo": _zelmo, "p": c.this}),
        "c.isSolved()": ("c.isSolved()", {"c": c}),
        "Cube()": ("Cube()", {"Cube": zelmo.Cube}),
        "str(c)": ("str(c)", {"c": c}),
        "c == d": ("c == d", {"c": c, "d": d}),
        "c.apply_moves(20 names)": ("c.apply_moves(v)", {"c": c, "v": TWENTY}),
        "plain-Python move": ("move(s)", {"move": python_move, "s": STATE}),
        "empty statement": ("pass", {}),
    }


def run_calls(name, calls):
    """What callgrind measures: the calls of one case and nothing else."""
    stmt, names = cases()[name]
    timeit.Timer(stmt, globals=names).timeit(calls)


def collected(name, calls):
    """Instructions callgrind collects over a whole run of run_calls."""
    env = dict(os.environ, PYTHONHASHSEED="0")
    run = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
         sys.executable, os.path.abspath(__file__), "--calls", name, str(calls)],
        env=env, capture_output=True, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", run.stderr).group(1))


def count_instructions():
    """Instructions per call of each COUNTED case, or None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    base = collected("empty statement", 0)
    return {name: (collected(name, COUNTED_CALLS) - base) / COUNTED_CALLS for name in COUNTED}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--calls", nargs=2, metavar=("CASE", "N"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.calls:
        run_calls(args.calls[0], int(args.calls[1]))
        return
    ns = measure(cases())
    instructions = count_instructions()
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
    if instructions:
        print(f"Instructions per call (callgrind, {COUNTED_CALLS} calls, loop included)")
        for name, count in instructions.items():
            print(f"  {name:<26}{count:9.0f}")
    else:
        print("Instructions per call: valgrind is not on PATH")
    if args.json:
        figures = {
            "python": sys.version.split()[0],
            "ns": ns,
            "instructions": instructions,
            "ratios": {name: ratio for name, ratio, _, _ in goals},
        }
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(figures, out, indent=1)


if __name__ == "__main__":
    main()
