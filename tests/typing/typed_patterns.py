"""Typed uses of patterns, goals and training subsets, checked by mypy
--strict (gate "stubs"), never run: what the stubs promise, and calls they
refuse."""

from typing_extensions import assert_type

import zelmo
import zelmo_toolkit as toolkit
from zelmo_toolkit import Pattern

cube = toolkit.random_cube(1, subset="ll")
cross = Pattern("cross")
assert_type(cross & "eo", Pattern)
assert_type("eo" & cross, Pattern)
assert_type(Pattern.of(cube), Pattern)
assert_type(Pattern.names(), list[str])
assert_type(toolkit.matches(cube, "xcross", any_orientation=True), bool)
assert_type(toolkit.solve_to(cube, cross), list[list[str]])
assert_type(toolkit.solve_to(cube, zelmo.Cube(), moves=["R", "U"], metric="qtm", count=3, timeout=0.5),
            list[list[str]])
assert_type(toolkit.compose(cube, toolkit.inverse(cube)), zelmo.Cube)
assert_type(toolkit.scramble(2, subset="oll"), list[str])
assert_type(toolkit.subset_names(), list[str])

toolkit.solve_to(cube, 3)  # type: ignore[arg-type]
toolkit.matches(cube, cross, any_orientation=None)  # type: ignore[arg-type]
