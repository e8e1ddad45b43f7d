"""Types of the proxy module zelmo_toolkit: states in and out, move notation,
keys, and the other toolkit areas, for zelmo.Cube.

Every function takes and returns plain Python values (str, int, tuple, list)
and zelmo.Cube instances. Argument types are checked: TypeError. Values are
checked: ValueError naming the first fault and where it is.
"""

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
