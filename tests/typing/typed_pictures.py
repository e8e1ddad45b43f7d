"""Typed uses of the toolkit's pictures, checked by mypy --strict (gate
"stubs"), never run: what the stubs promise, and calls they refuse."""

from typing_extensions import assert_type

import zelmo
import zelmo_toolkit as toolkit

cube = zelmo.Cube()
assert_type(toolkit.svg(cube), str)
assert_type(toolkit.svg(cube, view="top", size=120, mask="oll", arrows=[("U0", "U2")], case="R U"), str)
assert_type(toolkit.svg(cube, mask=["U0", "U4"], colors={"U": "#fff"}), str)
assert_type(toolkit.svg(cube, colors=("white", "red", "green", "yellow", "orange", "blue")), str)
assert_type(toolkit.png(cube, view="net"), bytes)
picture = toolkit.image(cube, mask="f2l")
assert_type(picture, toolkit.Image)
assert_type(picture.svg, str)
assert_type(picture._repr_png_(), bytes | None)
assert_type(toolkit.html_player(cube, "R U R' U'", title="Sexy move"), str)
assert_type(toolkit.html_player(cube, ["R", "U"], view="net", size=200), str)

toolkit.svg(cube, size="200")  # type: ignore[arg-type]
toolkit.svg(cube, case=["R"])  # type: ignore[arg-type]
toolkit.html_player(cube, 5)  # type: ignore[arg-type]
