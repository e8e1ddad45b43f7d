"""The binding benchmark's figures of several interpreters side by side.

    bench/python/versions.py FIGURES.json...

Each file is what `bench_binding.py --json` wrote under one interpreter, all
from the same `./run bench`. The plain-Python move measures the interpreter
itself (newer versions run it faster), so the ratio against it moves with
the version even where the binding's own calls do not.
"""

import json
import sys

ROWS = ("c.R()", "_zelmo.Cube_R(c)", "c == d", "Cube()")


def table(header, rows, runs):
    print(f"{header:<38}" + "".join(f"{run['python']:>12}" for run in runs))
    for label, value in rows:
        print(f"  {label:<36}" + "".join(value(run) for run in runs))


def main(paths):
    runs = [json.load(open(path, encoding="utf-8")) for path in paths]

    def instructions(run, name):
        counts = run["instructions"]
        return f"{counts[name]:12.0f}" if counts else f"{'-':>12}"

    table("ns per call", [(n, lambda run, n=n: f"{run['ns'][n]:12.1f}") for n in ROWS], runs)
    table("instructions per call", [(n, lambda run, n=n: instructions(run, n)) for n in ROWS], runs)
    ratios = list(runs[0]["ratios"])
    table("ratios", [(n, lambda run, n=n: f"{run['ratios'][n]:12.2f}") for n in ratios], runs)
    print("The plain-Python move is the interpreter's own speed: its ratio changes with the\n"
          "version because Python got faster, not because the binding did.")


if __name__ == "__main__":
    main(sys.argv[1:])
