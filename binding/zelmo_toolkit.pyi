"""Types of the proxy module zelmo_toolkit: states in and out, move notation,
keys, and the other toolkit areas, for zelmo.Cube.

Every function takes and returns plain Python values (str, int, tuple, list)
and zelmo.Cube instances. Argument types are checked: TypeError. Values are
checked: ValueError naming the first fault and where it is.
"""

from collections.abc import Iterable
from typing import Any

from zelmo import Cube

# ----- States ----------------------------------------------------------------

# 54 letters U R F D L B, faces in that order, each sticker as the face on
# which the centre of its colour sits now.
def to_facelets(cube: Cube) -> str: ...
# The same 54 places, each sticker as its colour letter W Y G B R O.
def to_colors(cube: Cube) -> str: ...
# The six face words as stored: U F L R B D.
def faces(cube: Cube) -> tuple[int, int, int, int, int, int]: ...
# The six face words in state_array order: by centre colour W G R B O Y.
def state(cube: Cube) -> tuple[int, int, int, int, int, int]: ...

# ----- Scrambles -------------------------------------------------------------
# A seed is an int from 0 to 2**64 - 1, the same cube for it on every
# platform; None draws a fresh one.

# A cube drawn uniformly from all reachable states, held the standard way.
def random_cube(seed: int | None = None) -> Cube: ...
# The face turns from the solved cube to random_cube(seed): at most 21.
def scramble(seed: int | None = None) -> list[str]: ...

# ----- Batch moves -----------------------------------------------------------
# states: rows of six face words each (as faces gives them) in any writable
# C-contiguous buffer of 32-bit unsigned items; a NumPy (N, 6) uint32 array
# as a rule. The array types are Any so that these stubs need no NumPy.

# Turns every row in place by algorithm text or a sequence of move names.
def apply_batch(states: Any, moves: str | Iterable[str], threads: int = 1) -> None: ...
# A NumPy (n, 6) uint32 array of cubes drawn uniformly from all states.
def random_states(n: int, seed: int | None = None) -> Any: ...
# A NumPy bool array, one entry per row: True where that cube is solved.
def solved_mask(states: Any) -> Any: ...
# The rows as new cubes, and cubes as a NumPy (N, 6) uint32 array.
def to_cubes(states: Any) -> list[Cube]: ...
def from_cubes(cubes: Iterable[Cube]) -> Any: ...
