"""Nanoseconds per call of zelmo_toolkit's states, keys, notation and
pickling, with the ratios it aims for (Python 3.10, one run):

    key(c)                 <= 2 x c.isSolved()
    apply(c, text)         <= 2 x c.apply_moves(v), v a prebuilt StringVector
                              of the same 20 moves
    pickle.dumps(c)        <= 10 us

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_toolkit.py

Each figure is the best of several rounds of an automatically sized loop,
the cases taking turns in every round (bench_binding's measure), so that a
change in machine load touches all of them alike. This is a measurement, not a test: it reports a
missed goal but always exits 0.
"""

import copy  # noqa: F401 (used by the timed statements)
import pickle
import sys

import zelmo
import zelmo_toolkit as toolkit
from bench_binding import ROUNDS, measure
from zelmo_strings import StringVector

TWENTY = "R U R' U' F2 l d' M S2 X E' b2 u r' B D2 L f' Y Z2"

c = toolkit.apply(zelmo.Cube(), "F2 b' M E2 X u S' Z2 d l2 Y' B r' f2 D' E' L2 Z' M2 U")
v = StringVector(TWENTY.split())
names = TWENTY.split()
facelets = toolkit.to_facelets(c)
colors = toolkit.to_colors(c)
net = str(c)
words = toolkit.faces(c)
pickled = pickle.dumps(c)

CASES = {
    "c.isSolved()": "c.isSolved()",
    "key(c)": "toolkit.key(c)",
    "c.apply_moves(v)": "c.apply_moves(v)",
    "apply(c, text)": "toolkit.apply(c, TWENTY)",
    "apply(c, names)": "toolkit.apply(c, names)",
    "parse(text)": "toolkit.parse(TWENTY)",
    "simplify(text)": "toolkit.simplify(TWENTY)",
    "to_facelets(c)": "toolkit.to_facelets(c)",
    "from_facelets(s)": "toolkit.from_facelets(facelets)",
    "from_colors(s)": "toolkit.from_colors(colors)",
    "from_net(str(c))": "toolkit.from_net(net)",
    "faces(c)": "toolkit.faces(c)",
    "from_faces(w)": "toolkit.from_faces(words)",
    "pickle.dumps(c)": "pickle.dumps(c)",
    "pickle.loads(p)": "pickle.loads(pickled)",
    "copy.deepcopy(c)": "copy.deepcopy(c)",
}

# (case, reference, most times the reference) or (case, None, most ns).
GOALS = [
    ("key(c)", "c.isSolved()", 2.0),
    ("apply(c, text)", "c.apply_moves(v)", 2.0),
    ("pickle.dumps(c)", None, 10000.0),
]


def main():
    figures = measure({name: (stmt, globals()) for name, stmt in CASES.items()})
    print(f"zelmo_toolkit on Python {sys.version.split()[0]}, ns per call (best of {ROUNDS} rounds)")
    for name, ns in figures.items():
        print(f"  {name:<20} {ns:10.1f}")
    print("goals")
    for name, reference, most in GOALS:
        if reference is None:
            met = figures[name] <= most
            print(f"  {name:<20} {figures[name]:10.1f} ns   goal <= {most:.0f} ns   {'met' if met else 'MISSED'}")
        else:
            ratio = figures[name] / figures[reference]
            print(f"  {name:<20} {ratio:10.2f} x {reference}   goal <= {most:.1f} x   "
                  f"{'met' if ratio <= most else 'MISSED'}")


if __name__ == "__main__":
    main()
