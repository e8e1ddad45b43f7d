"""Typed uses of zelmo and zelmo_strings, checked by mypy --strict (gate
"stubs"), never run. Each assert_type pins what the stubs promise; each
ignore marks a call the modules refuse at run time, and mypy reports an
ignore that is no longer needed, so both directions stay true."""

from typing_extensions import assert_type

import zelmo
from zelmo_strings import StringVector

cube = zelmo.Cube()
assert_type(zelmo.Cube(cube), zelmo.Cube)
assert_type(cube.R().U_prime().M2().X(), zelmo.Cube)
assert_type(cube.isSolved(), bool)
assert_type(cube.toString(), str)
assert_type(str(cube), str)
assert_type(cube == cube.Y(), bool)

names = StringVector(["R", "U", "R'", "U'"])
assert_type(cube.apply_moves(names), zelmo.Cube)
assert_type(StringVector(name for name in "RUF"), StringVector)
assert_type(StringVector(3, "R"), StringVector)
assert_type(names[0], str)
assert_type(names[1:], StringVector)
assert_type(len(names), int)
assert_type([name for name in names], list[str])
names.append("F2")
names[0] = "L"

cube.apply_moves(["R", "U"])  # type: ignore[arg-type]
cube.R(1)  # type: ignore[call-arg]
names.append(3)  # type: ignore[arg-type]
zelmo.Cube(names)  # type: ignore[call-overload]
