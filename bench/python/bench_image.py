"""Pictures from Python against their goals (one core):

    svg(cube), cube view        >= 20,000 images a second
    svg(cube, view="net")       <= 8,000 bytes
    png(cube), 200-pixel cube   <= 5 ms
    html_player, 20 moves       <= 100,000 bytes

    PYTHONPATH=build/binding .venv/bin/python bench/python/bench_image.py

Timed as bench_binding's measure does (best of several rounds, the cases
taking turns). A measurement, not a test: it reports a missed goal but
always exits 0; without the extra zelmo[images] the PNG figure is left out.
"""

import sys

import zelmo
import zelmo_toolkit as toolkit
from bench_binding import ROUNDS, measure

cube = toolkit.apply(zelmo.Cube(), "R U2 F' L D2 B R' U F2 D' L2 B' U R2 F D2 L' B2 U' R")
solution = "R U2 F' L D2 B R' U F2 D' L2 B' U R2 F D2 L' B2 U' R"

CASES = {
    "svg(cube)": "toolkit.svg(cube)",
    "svg(cube, view='net')": "toolkit.svg(cube, view='net')",
    "svg, top, mask, arrows, case": "toolkit.svg(cube, view='top', mask='oll', arrows=[('U0', 'U2', 'U8')], "
                                    "case=\"R U R' U R U2 R'\")",
    "html_player(20 moves)": "toolkit.html_player(cube, solution)",
}
try:
    import resvg_py  # noqa: F401 (the extra's rasteriser)
    CASES["png(cube)"] = "toolkit.png(cube)"
except ImportError:
    pass


def main():
    figures = measure({name: (stmt, globals()) for name, stmt in CASES.items()})
    print(f"zelmo_toolkit pictures on Python {sys.version.split()[0]}, us per call (best of {ROUNDS} rounds)")
    for name, ns in figures.items():
        print(f"  {name:<30} {ns / 1000:10.1f}")
    per_second = 1e9 / figures["svg(cube)"]
    net_bytes = len(toolkit.svg(cube, view="net").encode())
    page_bytes = len(toolkit.html_player(cube, solution).encode())
    goals = [(f"svg(cube): {per_second:,.0f} images/s", per_second >= 20_000, ">= 20,000"),
             (f"net SVG: {net_bytes} bytes", net_bytes <= 8000, "<= 8,000"),
             (f"player of 20 moves: {page_bytes} bytes", page_bytes <= 100_000, "<= 100,000")]
    if "png(cube)" in figures:
        ms = figures["png(cube)"] / 1e6
        goals.append((f"png(cube): {ms:.2f} ms", ms <= 5, "<= 5 ms"))
    print("goals")
    for text, met, goal in goals:
        print(f"  {text:<40} goal {goal:<12} {'met' if met else 'MISSED'}")


if __name__ == "__main__":
    main()
