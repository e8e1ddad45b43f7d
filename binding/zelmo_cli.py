"""The zelmo command line: show, solve and scramble cubes.

    zelmo show "R U R' U'"              the net after the moves
    zelmo show FACELETS                 the net of a 54-letter facelet string
    zelmo show "R U" --svg cube.svg     a picture of it (--png, --view, --size, --mask, --case)
    zelmo solve FACELETS                a solution of a 54-letter facelet string
    zelmo solve --moves "R U R' U'"     a solution of the cube those moves make
    zelmo solve - < cubes.txt           one answer a line, on every core
    zelmo solve --cache FILE ...        faster, with the solver's exact tables in FILE
    zelmo solve --optimal ...           a shortest solution (also --count N, --threads N)
    zelmo distance FACELETS|--moves ... the length of a shortest solution
    zelmo scramble --count 5 --seed 1   random-state scrambles, one a line
    zelmo solve --goal cross --moves "R U F"   the shortest cross (--count, --metric, --using)
    zelmo scramble --subset ll          a training scramble: the last layer left
    zelmo match cross FACELETS          yes or no
    zelmo play "R U R' U'" -o page.html a page that plays the moves in a browser
    zelmo --version                     the version of the installed package

Installed as the console script ``zelmo`` and run by ``python -m
zelmo_toolkit``. Standard output carries the answers and nothing else;
messages go to standard error. Exit status: 0 when everything was answered,
1 when some input was no valid cube or moves or was not solved within the
limits, the cache file could not be used or a standard stream could not be
read or written, 2 for a usage error, 130 after Ctrl-C.

Each command is a pair of functions: _add_NAME(commands) adds its parser
(with an example in its help) and sets run=_NAME, and _NAME(arguments,
parser) runs it with its own parser and returns the exit status. Answers go
out through _output and messages through _message, so that an unusable
stream is reported in one line, never as a traceback.
"""

import argparse
import collections
import concurrent.futures
import math
import os
import stat
import sys
import threading
import time

import zelmo
import zelmo_toolkit

_SEEDS = 2**64
_FACE_LETTERS = frozenset("URFDLB")

# Each emoji of the net with its letter and the separator of the letter net.
_LETTER_OF_GLYPH = str.maketrans({
    "\u2b1c": "W ", "\U0001f7e8": "Y ", "\U0001f7e9": "G ", "\U0001f7e6": "B ",
    "\U0001f7e5": "R ", "\U0001f7e7": "O ", "\u2b1b": "? ",
})


class InputError(Exception):
    """Input that is no valid cube or moves, a cube not solved within the
    limits, or a cache file that cannot be used: reported, then exit status
    1."""


class StreamError(Exception):
    """A standard stream that is closed or fails: reported, then exit status
    1."""


def _output(text):
    """Writes one line of answer to standard output."""
    if sys.stdout is None:
        raise StreamError("cannot write the output: standard output is closed")
    try:
        sys.stdout.write(text + "\n")
    except BrokenPipeError:
        raise
    except OSError as error:
        raise StreamError(f"cannot write the output: {error.strerror or error}") from None


def _message(text):
    """A line on standard error, or nothing when it is closed or fails:
    there is nowhere else to say it."""
    if sys.stderr is None:
        return
    try:
        print(f"zelmo: {text}", file=sys.stderr, flush=True)
    except OSError:
        pass


def _integer(text, low, high=None):
    try:
        value = int(text, 0)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not an integer: {text!r}") from None
    if high is not None and not low <= value <= high:
        raise argparse.ArgumentTypeError(f"must be from {low} to {high}, not {text}")
    if value < low:
        raise argparse.ArgumentTypeError(f"must be at least {low}, not {text}")
    return value


def _count(text):
    return _integer(text, 1)


def _length(text):
    return _integer(text, 0)


def _seed(text):
    return _integer(text, 0, _SEEDS - 1)


def _seconds(text):
    """0 or more seconds, inf (or a number too big for a float) included, as
    solve takes them."""
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not value >= 0:
        raise argparse.ArgumentTypeError(f"must be 0 or more seconds (or inf), not {text!r}")
    return value


def _cache_file(text):
    if not text:
        raise argparse.ArgumentTypeError("must be a file name, not empty")
    return text


class _HelpFormatter(argparse.HelpFormatter):
    """Wraps descriptions as usual, but keeps the lines of the examples."""

    def _fill_text(self, text, width, indent):
        if text.startswith("example"):
            return "".join(indent + line for line in text.splitlines(keepends=True))
        return super()._fill_text(text, width, indent)


def _command(commands, name, summary, example, description=None):
    """A subcommand's parser, its example shown at the end of its --help."""
    command = commands.add_parser(
        name, help=summary, description=description or summary[:1].upper() + summary[1:] + ".",
        epilog="example:\n" + example, formatter_class=_HelpFormatter)
    command.set_defaults(parser=command)
    return command


def _parser():
    parser = argparse.ArgumentParser(
        prog="zelmo", description="Show, solve and scramble 3x3x3 cubes.",
        epilog="example:\n  zelmo scramble --seed 1 | zelmo solve --moves -\n\n"
               "'zelmo COMMAND --help' tells more about each command.",
        formatter_class=_HelpFormatter)
    parser.add_argument("--version", action="version", version=f"zelmo {zelmo.__version__}")
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")
    for add in _COMMANDS:
        add(commands)
    return parser


# ----- show --------------------------------------------------------------------

def _add_show(commands):
    show = _command(
        commands, "show", "print the net of a cube: after some moves, or of a facelet string",
        "  zelmo show \"R U R' U'\"\n"
        "  zelmo show --letters UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB",
        description="Print the net of the cube that moves make from the solved one, or of a "
                    "facelet string. One word of more than 20 of the letters U R F D L B "
                    "alone is read as a facelet string (no cube needs more than 20 face "
                    "turns); anything else as moves.")
    show.add_argument("cube", nargs="*", metavar="MOVES|FACELETS",
                      help="moves from the solved cube, such as \"R U R' U'\" (any of the 54), "
                           "or 54 letters U R F D L B, faces in that order")
    show.add_argument("--letters", action="store_true", help="letters instead of emoji")
    _add_picture_options(show)
    show.set_defaults(run=_show)


def _show(arguments, parser):
    text = " ".join(arguments.cube)
    cube = _cube_of_facelets(text) if _looks_like_facelets(text) else _cube_of_moves(text)
    if _pictures_asked(arguments, parser):
        return _write_pictures(arguments, parser, cube)
    cube = _case_of(arguments, parser, cube)
    net = str(cube).strip("\n")  # the nine lines, without the blank one above
    _output(net.translate(_LETTER_OF_GLYPH) if arguments.letters else net)
    return 0


def _looks_like_facelets(text):
    """One word of more than 20 face letters: meant as facelets, since no
    cube needs that many turns and moves typed as one word are short."""
    return len(text) > 20 and set(text) <= _FACE_LETTERS


def _cube_of_moves(text):
    if _looks_like_facelets(text):
        raise InputError("expected moves, got a facelet string (drop --moves)")
    try:
        return zelmo_toolkit.apply(zelmo.Cube(), text)
    except ValueError as error:
        raise InputError(error) from None


def _cube_of_facelets(text):
    try:
        return zelmo_toolkit.from_facelets(text)
    except ValueError as error:
        raise InputError(f"{error}{_moves_hint(text)}") from None


def _moves_hint(text):
    if _looks_like_facelets(text):
        return ""
    try:
        zelmo_toolkit.parse(text)
    except ValueError:
        return ""
    return " (a move sequence? use --moves)"


# The cube a command answers for: a facelet string, '-' for one a line, or
# --moves.
def _add_cube_arguments(parser, moves_help="the cube these moves make from the solved one; "
                                           "'-' reads one sequence a line from standard input"):
    parser.add_argument("cube", nargs="?", metavar="FACELETS",
                        help="54 letters U R F D L B, faces in that order, or '-'")
    parser.add_argument("--moves", metavar="TEXT", help=moves_help)


# ----- solve -------------------------------------------------------------------

def _add_solve(commands):
    solve = _command(
        commands, "solve", "print a solution in face turns",
        "  zelmo solve --moves \"R U R' U'\"\n"
        "  zelmo scramble --count 100 | zelmo solve --moves - > solutions.txt",
        description="Print a solution in face turns, or an empty line for a solved cube. "
                    "With '-', read one cube a line from standard input and answer each "
                    "line in order, solving on every core.")
    _add_cube_arguments(solve)
    solve.add_argument("--max-length", type=_length, default=21, metavar="N",
                       help="longest solution accepted (default 21)")
    solve.add_argument("--timeout", type=_seconds, metavar="SECONDS",
                       help="look for shorter solutions this long (0 or more, or inf), then "
                            "print the shortest")
    solve.add_argument("--cache", type=_cache_file, metavar="FILE",
                       help="solve several times faster with the solver's exact tables, read "
                            "from FILE, or built (seconds, on every core) and written there "
                            "when FILE holds none")
    _add_goal_options(solve)
    solve.set_defaults(run=_solve)
    _add_optimal_options(solve)


def _solve(arguments, parser):
    if _goal_asked(arguments, parser):
        return _solve_to_goal(arguments, parser)
    if _optimal_asked(arguments):
        return _solve_optimal(arguments, parser)
    source, read = _cube_source(arguments, parser)
    if arguments.cache is not None:
        _prepare(arguments.cache)

    def answer(text):
        try:
            solution = zelmo_toolkit.solve(read(text.strip()), arguments.max_length,
                                           arguments.timeout)
        except ValueError as error:
            raise InputError(error) from None
        return " ".join(solution)

    if source == "-":
        return _answer_lines(_input_lines(), lambda line: answer(_decoded(line)))
    _output(_aside(answer, source))
    return 0


def _cube_source(arguments, parser):
    """The cube argument (FACELETS, --moves TEXT or '-') and its reader."""
    if arguments.cube is None and arguments.moves is None:
        parser.error("give FACELETS, '-' or --moves TEXT")
    if arguments.cube is not None and arguments.moves is not None:
        parser.error("give either FACELETS or --moves TEXT, not both")
    if arguments.moves is None:
        return arguments.cube, _cube_of_facelets
    return arguments.moves, _cube_of_moves


def _prepare(cache, prepare=None, tables="the solver's tables"):
    """prepare(cache) (by default the solver's), saying on standard error
    when it wrote the file."""
    before = _file_identity(cache)
    try:
        _aside(prepare or zelmo_toolkit.prepare, cache)
    except OSError as error:
        raise InputError(f"cannot use the cache file {cache}: {error.strerror}") from None
    except ValueError as error:
        raise InputError(error) from None
    after = _file_identity(cache)
    if after != before and before is not None:
        _message(f"the cache file {cache} held no valid tables: rebuilt it")
    elif after != before:
        _message(f"built {tables} into the cache file {cache}")


def _file_identity(path):
    """What changes when a file is replaced or rewritten; None when there is
    none (or no path)."""
    if path is None:
        return None
    try:
        status = os.stat(path)
    except OSError:
        return None
    return status.st_ino, status.st_size, status.st_mtime_ns


def _input_lines():
    """Standard input split at newlines only, as bytes, so that a line of
    bad bytes is one bad line and the numbers stay those of an editor."""
    if sys.stdin is None:
        raise StreamError("cannot read the input: standard input is closed")
    try:
        lines = sys.stdin.buffer.read().split(b"\n")
    except OSError as error:
        raise StreamError(f"cannot read the input: {error.strerror or error}") from None
    if lines[-1] == b"":
        lines.pop()
    return lines


def _decoded(line):
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError as error:
        raise InputError(f"not UTF-8 text ({error.reason} at byte {error.start + 1})") from None


# ----- scramble ------------------------------------------------------------------

def _add_scramble(commands):
    scramble = _command(
        commands, "scramble", "print random-state scrambles, one a line",
        "  zelmo scramble --count 5 --seed 1")
    scramble.add_argument("--count", type=_count, default=1, metavar="N",
                          help="how many (default 1)")
    scramble.add_argument("--seed", type=_seed, metavar="S",
                          help="seed of the first scramble, the next taking S+1 and so on "
                               "(default: fresh entropy)")
    _add_subset_option(scramble)
    scramble.set_defaults(run=_scramble)


def _scramble(arguments, parser):
    first = arguments.seed

    def one(i):
        seed = None if first is None else (first + i) % _SEEDS
        return " ".join(zelmo_toolkit.scramble(seed, subset=arguments.subset))

    return _answer_lines(range(arguments.count), one)


# ----- pictures: show --svg/--png, and play ------------------------------------

_VIEWS = ("cube", "net", "top")


def _picture_size(text):
    return _integer(text, 1, 10_000)


def _add_picture_options(show):
    pictures = show.add_argument_group("pictures")
    pictures.add_argument("--svg", metavar="FILE", help="write the picture as SVG to FILE ('-': standard output)")
    pictures.add_argument("--png", metavar="FILE",
                          help="write the picture as PNG to FILE ('-': standard output); needs zelmo[images]")
    pictures.add_argument("--view", choices=_VIEWS, help="cube (default), net or top (the U face and its border)")
    pictures.add_argument("--size", type=_picture_size, metavar="PIXELS",
                          help="the picture's larger side, 1 to 10000 (default 200)")
    pictures.add_argument("--mask", metavar="STAGE",
                          help="grey out what a stage leaves alone: cross, f2l, f2l_1 ... f2l_4, ll, oll, "
                               "line, corners, edges, or 54 characters 1 and 0")
    pictures.add_argument("--case", metavar="ALGORITHM",
                          help="show the state that ALGORITHM solves (its inverse after MOVES)")


def _case_of(arguments, parser, cube):
    """The cube the net shows: the state --case solves from it."""
    if arguments.case is None:
        return cube
    try:
        return zelmo_toolkit.apply(cube, zelmo_toolkit.invert(arguments.case))
    except ValueError as error:
        parser.error(f"argument --case: {error}")


def _pictures_asked(arguments, parser):
    asked = arguments.svg is not None or arguments.png is not None
    if not asked and (arguments.view, arguments.size, arguments.mask) != (None, None, None):
        parser.error("--view, --size and --mask draw a picture: give --svg FILE or --png FILE")
    return asked


def _write_pictures(arguments, parser, cube):
    """Draws every picture asked for, then writes them: nothing is written
    when an option is bad."""
    if arguments.svg == "-" and arguments.png == "-":
        parser.error("--svg and --png cannot both go to standard output")
    options = {"view": arguments.view or "cube", "size": arguments.size or 200, "mask": arguments.mask,
               "case": arguments.case}
    try:
        svg = zelmo_toolkit.svg(cube, **options)
    except ValueError as error:
        parser.error(str(error).removeprefix("svg: "))
    outputs = []
    if arguments.svg is not None:
        outputs.append((arguments.svg, svg.encode("utf-8")))
    if arguments.png is not None:
        try:
            outputs.append((arguments.png, zelmo_toolkit.png(cube, **options)))
        except ImportError as error:
            raise InputError(error) from None
    for name, data in outputs:
        _write_file(name, data)
    return 0


def _write_file(name, data):
    if name == "-":
        if sys.stdout is None:
            raise StreamError("cannot write the output: standard output is closed")
        try:
            sys.stdout.flush()
            sys.stdout.buffer.write(data)
        except BrokenPipeError:
            raise
        except OSError as error:
            raise StreamError(f"cannot write the output: {error.strerror or error}") from None
        return
    try:
        with open(name, "wb") as file:
            file.write(data)
    except OSError as error:
        raise InputError(f"cannot write {name}: {error.strerror}") from None


def _add_play(commands):
    play = _command(
        commands, "play", "write an HTML page that plays an algorithm",
        "  zelmo play \"R U R' U'\" --title \"Sexy move\" -o sexy.html",
        description="Write one self-contained HTML page that shows the cube before the algorithm and "
                    "after each move, with buttons, a slider and the arrow keys. Nothing in it is "
                    "fetched.")
    play.add_argument("algorithm", nargs="+", metavar="ALGORITHM", help="the moves, such as \"R U R' U'\"")
    play.add_argument("-o", "--output", required=True, metavar="FILE.html", help="the page ('-': standard output)")
    play.add_argument("--start", metavar="FACELETS", help="the cube to start from (default: solved)")
    play.add_argument("--title", metavar="TEXT", help="the page's title (default: the algorithm)")
    play.add_argument("--view", choices=_VIEWS, default="cube", help="cube (default), net or top")
    play.add_argument("--size", type=_picture_size, default=300, metavar="PIXELS",
                      help="the picture's larger side (default 300)")
    play.set_defaults(run=_play)


def _play(arguments, parser):
    cube = zelmo.Cube()
    if arguments.start is not None:
        try:
            cube = zelmo_toolkit.from_facelets(arguments.start)
        except ValueError as error:
            parser.error(f"argument --start: {error}")
    try:
        page = zelmo_toolkit.html_player(cube, " ".join(arguments.algorithm), view=arguments.view,
                                         title=arguments.title, size=arguments.size)
    except ValueError as error:
        parser.error(f"argument ALGORITHM: {str(error).removeprefix('html_player: ')}")
    _write_file(arguments.output, page.encode("utf-8"))
    return 0


# ----- optimal solving: solve --optimal and distance -----------------------------

_OPTIMAL_MEMORY = 2**31
_THREADS_HELP = "threads searching each cube (default every core; 1 with '-')"
_MEMORY_HELP = ("the largest table that fits in BYTES (default 2**31: the 1.7 GiB one with --cache, "
                "else the 71 MiB one, built each run)")


def _add_optimal_options(solve):
    solve.add_argument("--optimal", action="store_true",
                       help="print a shortest solution, proved shortest (seconds to minutes); "
                            "--cache FILE then holds its table (about 1.7 GiB, built in about a "
                            "minute on every core the first time)")
    solve.add_argument("--count", type=_count, metavar="N",
                       help="with --optimal or --goal: the first N shortest solutions, one a "
                            "line (with --goal and '-': one input line's on one line, joined "
                            "by ' | ')")
    solve.add_argument("--threads", type=_length, metavar="N", help="with --optimal: " + _THREADS_HELP)
    solve.add_argument("--memory", type=_length, metavar="BYTES", help="with --optimal: " + _MEMORY_HELP)


def _optimal_asked(arguments):
    return arguments.optimal or (arguments.count, arguments.threads, arguments.memory) != (None, None, None)


def _solve_optimal(arguments, parser):
    if not arguments.optimal:
        parser.error("--count, --threads and --memory go with --optimal")
    count = 1 if arguments.count is None else arguments.count
    return _answer_optimal(arguments, parser, lambda solutions: "\n".join(map(" ".join, solutions)), count)


def _add_distance(commands):
    distance = _command(
        commands, "distance", "print the fewest face turns that solve a cube",
        "  zelmo distance --moves \"R U R' U'\"\n"
        "  zelmo scramble --count 10 | zelmo distance --moves - --cache optimal.tables",
        description="Print the length of the shortest solution in face turns (0 to 20). "
                    "With '-', read one cube a line from standard input.")
    _add_cube_arguments(distance)
    distance.add_argument("--timeout", type=_seconds, metavar="SECONDS",
                          help="give up after this long, naming the length proved so far")
    distance.add_argument("--threads", type=_length, metavar="N", help=_THREADS_HELP)
    distance.add_argument("--cache", type=_cache_file, metavar="FILE",
                          help="the optimal table file (about 1.7 GiB): read from FILE, or "
                               "built (about a minute, on every core) and written there")
    distance.add_argument("--memory", type=_length, metavar="BYTES", help=_MEMORY_HELP)
    distance.set_defaults(run=_distance)


def _distance(arguments, parser):
    return _answer_optimal(arguments, parser, lambda solutions: str(len(solutions[0])), 1)


def _answer_optimal(arguments, parser, text_of, count):
    """Prints text_of(the first count shortest solutions) of each cube the
    arguments name."""
    source, read = _cube_source(arguments, parser)
    if source == "-" and count > 1:
        parser.error("--count takes one cube, not '-'")
    threads = arguments.threads if arguments.threads is not None else 1 if source == "-" else 0
    if arguments.cache is not None or arguments.memory is not None:
        memory = _OPTIMAL_MEMORY if arguments.memory is None else arguments.memory
        _prepare(arguments.cache, lambda cache: zelmo_toolkit.prepare_optimal(cache, memory), "the optimal table")

    def answer(text):
        try:
            return text_of(zelmo_toolkit.solve_optimal(read(text.strip()), arguments.timeout, threads, count))
        except ValueError as error:
            raise InputError(error) from None

    if source == "-":
        return _answer_lines(_input_lines(), lambda line: answer(_decoded(line)))
    _output(_aside(answer, source))
    return 0


# The commands in the order --help lists them.
# ----- patterns: solve --goal, scramble --subset, match ----------------------------

def _add_goal_options(solve):
    goal = solve.add_argument_group(
        "solving to a goal", "the shortest sequences to a pattern, proved so, instead of a "
                             "solution of the whole cube")
    goal.add_argument("--goal", metavar="NAME|PATTERN",
                      help="a pattern's name (cross, xcross, f2l, oll, eo, dr, ...) or its 54 "
                           "characters (U R F D L B ? u r f m e s)")
    goal.add_argument("--metric", choices=("htm", "qtm", "stm"),
                      help="count face turns (htm, the default), quarter turns (qtm) or "
                           "slice turns as one (stm)")
    goal.add_argument("--using", metavar="MOVES",
                      help="the moves to search with, such as \"R U\" or \"M U\" (a quarter "
                           "turn stands for its three turns; default the 18 face turns)")
    goal.add_argument("--any-orientation", action="store_true",
                      help="the goal may be met in any of the cube's 24 holdings")


def _goal_asked(arguments, parser):
    """Whether solve was asked for a goal; the goal's options alone are a
    usage error, and so is a goal with optimal solving's options."""
    if arguments.goal is not None:
        if arguments.optimal or arguments.threads is not None or arguments.memory is not None:
            parser.error("--goal does not go with --optimal, --threads or --memory")
        return True
    for flag, value in (("--metric", arguments.metric), ("--using", arguments.using)):
        if value is not None:
            parser.error(f"{flag} needs --goal")
    if arguments.any_orientation:
        parser.error("--any-orientation needs --goal")
    return False


def _goal_pattern(parser, text):
    try:
        return zelmo_toolkit.Pattern(text)
    except ValueError as error:
        parser.error(f"argument --goal: {error}")


def _solve_to_goal(arguments, parser):
    source, read = _cube_source(arguments, parser)
    goal = _goal_pattern(parser, arguments.goal)
    options = dict(max_length=arguments.max_length, timeout=arguments.timeout,
                   count=arguments.count or 1, moves=arguments.using,
                   metric=arguments.metric or "htm", any_orientation=arguments.any_orientation)

    def answers(text):
        try:
            found = zelmo_toolkit.solve_to(read(text.strip()), goal, **options)
        except ValueError as error:
            raise InputError(error) from None
        return [" ".join(answer) for answer in found]

    if source == "-":
        return _answer_lines(_input_lines(), lambda line: " | ".join(answers(_decoded(line))))
    _output("\n".join(_aside(answers, source)))
    return 0


def _subset(text):
    if text not in zelmo_toolkit.subset_names():
        raise argparse.ArgumentTypeError(
            f"unknown subset {text!r}: the subsets are {', '.join(zelmo_toolkit.subset_names())}")
    return text


def _add_subset_option(scramble):
    scramble.add_argument("--subset", type=_subset, metavar="NAME",
                          help="training scrambles: only these pieces out of place, uniform "
                               "among such states (" + ", ".join(zelmo_toolkit.subset_names()) + ")")


def _add_match(commands):
    match = _command(
        commands, "match", "say whether a cube shows a pattern: yes or no",
        "  zelmo match cross UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB\n"
        "  zelmo match --any-orientation cross --moves \"x2 D\"",
        description="Print yes when the cube shows the pattern (a name, such as cross, f2l, "
                    "oll, eo, dr, or 54 pattern characters), else no. With '-', answer one "
                    "cube a line from standard input.")
    match.add_argument("pattern", metavar="NAME|PATTERN", help="the pattern")
    _add_cube_arguments(match, "the cube these moves make from the solved one")
    match.add_argument("--any-orientation", action="store_true",
                       help="yes when the cube shows it in any of its 24 holdings")
    match.set_defaults(run=_match)


def _match(arguments, parser):
    if (arguments.cube is None) == (arguments.moves is None):
        parser.error("give either FACELETS or --moves TEXT")
    try:
        pattern = zelmo_toolkit.Pattern(arguments.pattern)
    except ValueError as error:
        parser.error(f"argument NAME|PATTERN: {error}")
    read = _cube_of_facelets if arguments.moves is None else _cube_of_moves

    def answer(text):
        shown = zelmo_toolkit.matches(read(text.strip()), pattern, arguments.any_orientation)
        return "yes" if shown else "no"

    if arguments.cube == "-":
        return _answer_lines(_input_lines(), lambda line: answer(_decoded(line)))
    _output(answer(arguments.cube if arguments.moves is None else arguments.moves))
    return 0


_COMMANDS = [_add_show, _add_solve, _add_distance, _add_scramble, _add_play, _add_match]


# ----- answering many lines ------------------------------------------------------

def _workers():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:  # not on every platform
        return os.cpu_count() or 1


def _result(future):
    """The future's result, waited for in short steps: the interpreter runs
    its signal handlers, Ctrl-C's among them, only between such steps of
    this thread."""
    while True:
        try:
            return future.result(timeout=0.2)
        except concurrent.futures.TimeoutError:
            pass


def _aside(function, *arguments):
    """function(*arguments), run on another thread so that Ctrl-C stops the
    wait at once, whether or not the toolkit's work looks at signals."""
    pool = concurrent.futures.ThreadPoolExecutor(1)
    try:
        return _result(pool.submit(function, *arguments))
    finally:
        pool.shutdown(wait=False)


def _answer_lines(items, answer):
    """Prints answer(item) for each item in order, computed on every core,
    with an empty line and a message naming the line for each InputError.
    1 when there was any, else 0."""
    failed = False
    progress = _Progress(len(items))
    # A bounded window of futures keeps memory flat however many items.
    window = collections.deque()
    workers = _workers()
    pool = concurrent.futures.ThreadPoolExecutor(workers)
    try:
        for number, item in enumerate(items, 1):
            window.append((number, pool.submit(answer, item)))
            if len(window) >= 64 * workers:
                failed |= _print_answer(*window.popleft(), progress)
        while window:
            failed |= _print_answer(*window.popleft(), progress)
    finally:
        # On an error, what is queued is dropped and the solves under way
        # are not waited for.
        pool.shutdown(wait=not window, cancel_futures=True)
        progress.close()
    return 1 if failed else 0


def _print_answer(number, future, progress):
    """Prints one answer or reports its error; True for an error."""
    try:
        text, failed = _result(future), False
    except InputError as error:
        _message(f"line {number}: {error}")
        text, failed = "", True
    _output(text)
    progress.step()
    return failed


def _is_pipe(stream):
    try:
        mode = os.fstat(stream.fileno()).st_mode
    except (AttributeError, OSError, ValueError):
        return False
    return stat.S_ISFIFO(mode) or stat.S_ISSOCK(mode)


class _Progress:
    """A bar on standard error, drawn only when it is a terminal, the answers
    go to a file and the work has gone on for a while: quick runs, answers on
    the terminal and pipes see nothing."""

    _DELAY = 1.0
    _WIDTH = 30

    def __init__(self, total):
        self._total = total
        self._done = 0
        self._start = time.monotonic()
        self._drawn_at = None
        # Answers on the same terminal show the progress themselves, and a
        # bar drawn between them would garble them. Of the commands of a
        # pipeline, which share the terminal, only the last writes to no
        # pipe: it alone draws, so that two bars never share one line.
        self._shown = (total > 1 and sys.stderr is not None and sys.stderr.isatty()
                       and sys.stdout is not None and not sys.stdout.isatty()
                       and not _is_pipe(sys.stdout))

    def step(self):
        self._done += 1
        if not self._shown:
            return
        now = time.monotonic()
        if now - self._start < self._DELAY:
            return
        if self._drawn_at is not None and now - self._drawn_at < 0.1 and self._done < self._total:
            return
        self._drawn_at = now
        filled = self._WIDTH * self._done // self._total
        bar = "#" * filled + "." * (self._WIDTH - filled)
        rate = self._done / (now - self._start)
        self._draw(f"\r[{bar}] {self._done}/{self._total} ({rate:.0f}/s)")

    def close(self):
        if self._drawn_at is not None:
            self._draw("\n")

    def _draw(self, text):
        try:
            sys.stderr.write(text)
            sys.stderr.flush()
        except OSError:
            self._shown = False


# ----- the program ---------------------------------------------------------------

def main(argv=None):
    """Runs the command line on argv (default sys.argv[1:]); returns the exit
    status."""
    parser = _parser()
    arguments = parser.parse_args(argv)
    try:
        status = arguments.run(arguments, arguments.parser)
        _flush_output()
    except (InputError, StreamError) as error:
        _message(str(error))
        _silence_output()
        return 1
    except KeyboardInterrupt:
        return _interrupted()
    except BrokenPipeError:
        # The reader went away (zelmo scramble --count 1000 | head): stop
        # quietly, and keep the interpreter's last flush from complaining.
        _silence_output()
        return 1
    return status


def _flush_output():
    if sys.stdout is None:
        return
    try:
        sys.stdout.flush()
    except BrokenPipeError:
        raise
    except OSError as error:
        raise StreamError(f"cannot write the output: {error.strerror or error}") from None


def _silence_output():
    """Points standard output at the null device, so that what is still
    buffered is dropped and the interpreter's last flush cannot fail again."""
    if sys.stdout is None:
        return
    try:
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
    except (OSError, ValueError):
        pass


def _interrupted():
    """Exit status 130 after Ctrl-C, quietly. Solves still running in other
    threads would hold the interpreter's exit until they end, so then the
    process ends at once, with what was answered flushed."""
    if threading.active_count() == 1:
        return 130
    try:
        sys.stdout.flush()
    except (AttributeError, OSError):
        pass
    os._exit(130)


if __name__ == "__main__":
    sys.exit(main())
