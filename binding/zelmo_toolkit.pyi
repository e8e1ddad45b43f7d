"""Types of the proxy module zelmo_toolkit: states in and out, move notation,
keys, and the other toolkit areas, for zelmo.Cube.

Every function takes and returns plain Python values (str, int, tuple, list)
and zelmo.Cube instances. Argument types are checked: TypeError. Values are
checked: ValueError naming the first fault and where it is.
"""

import os
from collections.abc import Iterable, Sequence
from typing import Any

from zelmo import Cube
from zelmo_strings import StringVector

# The version of the distribution zelmo and this module come in: zelmo.__version__.
__version__: str

# ----- States ----------------------------------------------------------------
# The readers accept only states a real cube can be in; a fault is ValueError
# naming the first one and where it is. Text must be str.

# 54 letters U R F D L B, faces in that order, each sticker as the face on
# which the centre of its colour sits now.
def to_facelets(cube: Cube, /) -> str: ...
# The cube held the standard way (U white, F green, R red) with those colours.
def from_facelets(facelets: str, /) -> Cube: ...
# The same 54 places, each sticker as its colour letter W Y G B R O.
def to_colors(cube: Cube, /) -> str: ...
# The cube with exactly these colours, held as its centres say.
def from_colors(colors: str, /) -> Cube: ...
# The cube str(cube) drew, in emoji or in letters.
def from_net(net: str, /) -> Cube: ...
# The six face words as stored: U F L R B D.
def faces(cube: Cube, /) -> tuple[int, int, int, int, int, int]: ...
# The six face words in state_array order: by centre colour W G R B O Y.
def state(cube: Cube, /) -> tuple[int, int, int, int, int, int]: ...
# The cube whose stored words these are (a tuple or list of six ints).
def from_faces(words: tuple[int, int, int, int, int, int] | list[int], /) -> Cube: ...
# Equal for equal cubes (==), different for different ones: up to 192 bits.
def key(cube: Cube, /) -> int: ...

# ----- Notation ----------------------------------------------------------------
# Moves are algorithm text ("(R U R' U')3 [F: R]") or a sequence of the 54
# move names; a text that does not parse, or a name that is no move, is
# ValueError.

_Moves = str | Sequence[str] | StringVector

# The move names of algorithm text, groups and brackets expanded.
def parse(text: str, /) -> list[str]: ...
# The names joined by single spaces.
def to_text(moves: _Moves, /) -> str: ...
# The inverse sequence.
def invert(moves: _Moves, /) -> list[str]: ...
# Same-axis runs merged, amounts added modulo 4, repeated until stable.
def simplify(moves: _Moves, /) -> list[str]: ...
# cube.apply_moves of the parsed moves: a new cube.
def apply(cube: Cube, moves: _Moves, /) -> Cube: ...

# ----- Solver ------------------------------------------------------------------
# Face turns (names such as "R", "U2", "F'") that solve the cube as it is held,
# at most max_length of them: the first found (a shortest one when there is
# one of at most 10 turns), or with a timeout in seconds the shortest found in
# it. ValueError naming the length and the budget when
# there is none. The interpreter lock is released while searching.

def solve(cube: Cube, max_length: int = 21, timeout: float | None = None) -> list[str]: ...
# Builds the solver's tables now rather than on the first solve. With a cache
# file, also the exact tables that make solve several times faster: read from
# the file when it holds valid ones, else built and written there.
# OSError (errno, filename) when the file is neither valid nor writable.
def prepare(cache: str | bytes | os.PathLike[str] | os.PathLike[bytes] | None = None) -> None: ...

# ----- Optimal solving -------------------------------------------------------
# The shortest solutions (face-turn names), shortest first, the first proved
# shortest; count > 1 adds further distinct ones of the same length. threads
# 0 is every core; the answers are the same on any number. NoSolution when
# the timeout stops the search; KeyboardInterrupt on Ctrl-C. The lock is
# released while searching.
class NoSolution(ValueError):
    proved: int
    def __init__(self, message: str, proved: int) -> None: ...

def solve_optimal(cube: Cube, timeout: float | None = None, threads: int = 1,
                  count: int = 1) -> list[list[str]]: ...
# The length of the shortest solution, 0 to 20.
def distance(cube: Cube, timeout: float | None = None, threads: int = 1) -> int: ...
# The bytes each pruning table takes in memory.
FLIP_SLICE_TABLE_BYTES: int
PHASE1_TABLE_BYTES: int
SORTED_SLICE_TABLE_BYTES: int
# The largest table that fits in memory bytes, read from the cache file or
# built (and written there). OSError (errno, filename) when the file is
# neither valid nor writable; ValueError when no table fits.
def prepare_optimal(cache: str | bytes | os.PathLike[str] | os.PathLike[bytes] | None = None,
                    memory: int = 2**31) -> None: ...

# ----- Scrambles -------------------------------------------------------------
# A seed is an int from 0 to 2**64 - 1, the same cube for it on every
# platform; None draws a fresh one.

# A cube drawn uniformly from all reachable states, held the standard way.
# With a subset (subset_names()), uniform among its training states instead.
def random_cube(seed: int | None = None, subset: str | None = None) -> Cube: ...
# The face turns from the solved cube to random_cube(seed): at most 21.
def scramble(seed: int | None = None, subset: str | None = None) -> list[str]: ...

# ----- Patterns and goals ----------------------------------------------------
# A pattern: which colours each sticker may show, the faces named by the
# centres. Text is a name (Pattern.names()) or 54 characters in facelet order:
# U R F D L B exactly, ? any, u r f an axis's pair, m e s the faces a slice
# shows; alternatives joined by |. ValueError for a bad name or letter.

_Goal = Pattern | str

class Pattern:
    def __init__(self, text: str | Pattern) -> None: ...
    # The pattern of exactly this cube's stickers.
    @classmethod
    def of(cls, cube: Cube) -> Pattern: ...
    @staticmethod
    def names() -> list[str]: ...
    def __and__(self, other: Pattern | str) -> Pattern: ...
    def __rand__(self, other: str) -> Pattern: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...
    def __reduce__(self) -> tuple[type[Pattern], tuple[str]]: ...

# Whether the cube shows the pattern as held, or in any of its 24 holdings.
def matches(cube: Cube, pattern: _Goal, any_orientation: bool = False) -> bool: ...
# a's moves then b's; the cube whose moves undo cube's.
def compose(a: Cube, b: Cube) -> Cube: ...
def inverse(cube: Cube) -> Cube: ...
# The shortest sequences in the metric (htm, qtm, stm) over the move set that
# bring the cube to the goal (a pattern or a cube), shortest first, up to
# count. ValueError when none of at most max_length exists or none was found
# in time.
def solve_to(
    cube: Cube,
    goal: _Goal | Cube,
    max_length: int = 20,
    timeout: float | None = None,
    count: int = 1,
    moves: str | Sequence[str] | None = None,
    metric: str = "htm",
    any_orientation: bool = False,
) -> list[list[str]]: ...
# The names random_cube and scramble take as subset.
def subset_names() -> list[str]: ...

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

# ----- Pictures ----------------------------------------------------------------
# view: "cube", "net" or "top"; size: the larger side in pixels, 1 to 10000;
# mask: a stage ("cross", "f2l", "f2l_1" ... "f2l_4", "ll", "oll", "line",
# "corners", "edges"), 54 characters 1 and 0, or the places to keep ("U0" ...
# "B8"); arrows: sequences of places; colors: six colours in U R F D L B
# order or a dict by face letter (#rgb, #rrggbb or a name); case: algorithm
# text, drawing the state it solves. ValueError naming the parameter for a
# bad value. Every sticker carries data-sticker="U0" ... and its fill.

_Mask = str | Iterable[str] | None
_Arrows = Iterable[Sequence[str]]
_Colors = Sequence[str] | dict[str, str] | None

# The picture as SVG text.
def svg(cube: Cube, view: str = "cube", size: int = 200, mask: _Mask = None, arrows: _Arrows = (),
        colors: _Colors = None, case: str | None = None) -> str: ...
# The same picture as PNG; ImportError naming zelmo[images] without its rasteriser.
def png(cube: Cube, view: str = "cube", size: int = 200, mask: _Mask = None, arrows: _Arrows = (),
        colors: _Colors = None, case: str | None = None) -> bytes: ...

# A picture a notebook shows: the SVG, and a PNG when zelmo[images] is there.
class Image:
    svg: str
    def __init__(self, svg: str) -> None: ...
    def _repr_svg_(self) -> str: ...
    def _repr_png_(self) -> bytes | None: ...

def image(cube: Cube, view: str = "cube", size: int = 200, mask: _Mask = None, arrows: _Arrows = (),
          colors: _Colors = None, case: str | None = None) -> Image: ...
# One self-contained HTML page that plays the moves on the cube.
def html_player(cube: Cube, moves: _Moves, view: str = "cube", title: str | None = None,
                size: int = 300) -> str: ...

# ----- Learners --------------------------------------------------------------
# Actions index a list of moves: FACE_TURNS (U U2 U' R R2 R' F F2 F' D D2 D'
# L L2 L' B B2 B') by default, or algorithm text or any sequence of names.
# Arrays are NumPy arrays, typed Any as above.

FACE_TURNS: tuple[str, ...]
# Turns row i by moves[actions[i]] in place; actions: N integers, any width.
def step_batch(states: Any, actions: Any, moves: str | Iterable[str] = ..., threads: int = 1) -> None: ...
# The children: (N, len(moves), 6) uint32, into out when given.
def expand(states: Any, moves: str | Iterable[str] = ..., out: Any = None) -> Any: ...
# n walks from solved: states (n, length, 6) uint32, actions (n, length) uint8.
def random_walks(n: int, length: int, seed: int | None = None,
                 moves: str | Iterable[str] = ...) -> tuple[Any, Any]: ...
# Encodings: a new array of dtype (uint8 when None) or out, whose dtype wins.
# (N, 54, 6): each sticker one-hot over the faces of the centres.
def one_hot(states: Any, dtype: Any = None, out: Any = None) -> Any: ...
# (N, 20, 24): each piece one-hot over place and orientation.
def cubie_one_hot(states: Any, dtype: Any = None, out: Any = None) -> Any: ...
# (N, 54): the colour codes 1..6 in facelet order.
def stickers(states: Any, dtype: Any = None, out: Any = None) -> Any: ...
# For zelmo_gym: the face (0..5) of each sticker's centre colour, (N, 54);
# and each seed's starting state, (len(seeds), 6).
def _facelet_faces(states: Any, out: Any = None) -> Any: ...
def _starts(seeds: Any, turns: int | None, moves: str | Iterable[str] = ...) -> Any: ...
