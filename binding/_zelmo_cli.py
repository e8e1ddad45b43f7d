"""The zelmo command line: show, solve and scramble cubes.

    zelmo show "R U R' U'"              the net after the moves
    zelmo show "R U" --svg cube.svg     a picture of it (--png, --view, --size, --mask, --case)
    zelmo solve FACELETS                a solution of a 54-letter facelet string
    zelmo solve --moves "R U R' U'"     a solution of the cube those moves make
    zelmo solve - < cubes.txt           one answer a line, on every core
    zelmo solve --cache FILE ...        faster, with the solver's exact tables in FILE
    zelmo scramble --count 5 --seed 1   random-state scrambles, one a line
    zelmo play "R U R' U'" -o page.html a page that plays the moves in a browser

Installed as the console script ``zelmo`` and run by ``python -m
zelmo_toolkit``. Standard output carries the answers and nothing else;
messages go to standard error. Exit status: 0 when everything was answered,
1 when some input was no valid cube or moves or was not solved within the
limits, or the cache file could not be used, 2 for a usage error.
"""

import argparse
import collections
import concurrent.futures
import math
import os
import sys
import time

import zelmo
import zelmo_toolkit

_SEEDS = 2**64

# Each emoji of the net with its letter and the separator of the letter net.
_LETTER_OF_GLYPH = str.maketrans({
    "\u2b1c": "W ", "\U0001f7e8": "Y ", "\U0001f7e9": "G ", "\U0001f7e6": "B ",
    "\U0001f7e5": "R ", "\U0001f7e7": "O ", "\u2b1b": "? ",
})


class InputError(Exception):
    """Input that is no valid cube or moves, a cube not solved within the
    limits, or a cache file that cannot be used: reported, then exit status
    1."""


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
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not (value > 0 and math.isfinite(value)):
        raise argparse.ArgumentTypeError(f"must be a positive number of seconds, not {text!r}")
    return value


def _cache_file(text):
    if not text:
        raise argparse.ArgumentTypeError("must be a file name, not empty")
    return text


def _parser():
    parser = argparse.ArgumentParser(
        prog="zelmo", description="Show, solve and scramble 3x3x3 cubes.")
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")

    show = commands.add_parser("show", help="print the net of the cube after some moves")
    show.add_argument("moves", nargs="*", metavar="MOVES",
                      help="moves from the solved cube, such as \"R U R' U'\" (any of the 54)")
    show.add_argument("--letters", action="store_true", help="letters instead of emoji")
    _add_picture_options(show)
    show.set_defaults(run=_show)

    solve = commands.add_parser(
        "solve", help="print a solution in face turns",
        description="Print a solution in face turns, or an empty line for a solved cube. "
                    "With '-', read one cube a line from standard input and answer each "
                    "line in order, solving on every core.")
    solve.add_argument("cube", nargs="?", metavar="FACELETS",
                       help="54 letters U R F D L B, faces in that order, or '-'")
    solve.add_argument("--moves", metavar="TEXT",
                       help="the cube these moves make from the solved one; '-' reads "
                            "one sequence a line from standard input")
    solve.add_argument("--max-length", type=_length, default=21, metavar="N",
                       help="longest solution accepted (default 21)")
    solve.add_argument("--timeout", type=_seconds, metavar="SECONDS",
                       help="look for shorter solutions this long, then print the shortest")
    solve.add_argument("--cache", type=_cache_file, metavar="FILE",
                       help="solve several times faster with the solver's exact tables, read "
                            "from FILE, or built (seconds, on every core) and written there "
                            "when FILE holds none")
    solve.set_defaults(run=_solve)

    scramble = commands.add_parser("scramble", help="print random-state scrambles, one a line")
    scramble.add_argument("--count", type=_count, default=1, metavar="N",
                          help="how many (default 1)")
    scramble.add_argument("--seed", type=_seed, metavar="S",
                          help="seed of the first scramble, the next taking S+1 and so on "
                               "(default: fresh entropy)")
    scramble.set_defaults(run=_scramble)
    _add_play_command(commands)
    return parser


def _show(arguments, parser):
    cube = _cube_of_moves(" ".join(arguments.moves))
    if _pictures_asked(arguments, parser):
        return _write_pictures(arguments, parser, cube)
    cube = _case_of(arguments, parser, cube)
    net = str(cube).lstrip("\n")  # the nine lines, without the blank one above
    sys.stdout.write(net.translate(_LETTER_OF_GLYPH) if arguments.letters else net)
    return 0


def _cube_of_moves(text):
    try:
        return zelmo_toolkit.apply(zelmo.Cube(), text)
    except ValueError as error:
        raise InputError(error) from None


def _cube_of_facelets(text):
    try:
        return zelmo_toolkit.from_facelets(text)
    except ValueError as error:
        raise InputError(error) from None


def _solve(arguments, parser):
    if (arguments.cube is None) == (arguments.moves is None):
        parser.error("solve takes either FACELETS or --moves TEXT")
    source = arguments.cube if arguments.moves is None else arguments.moves
    read = _cube_of_facelets if arguments.moves is None else _cube_of_moves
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
    print(answer(source))
    return 0


def _prepare(cache):
    try:
        zelmo_toolkit.prepare(cache=cache)
    except OSError as error:
        raise InputError(f"cannot use the cache file {cache}: {error.strerror}") from None


def _input_lines():
    """Standard input split at newlines only, as bytes, so that a line of
    bad bytes is one bad line and the numbers stay those of an editor."""
    lines = sys.stdin.buffer.read().split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return lines


def _decoded(line):
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError as error:
        raise InputError(f"not UTF-8 text ({error.reason} at byte {error.start + 1})") from None


def _scramble(arguments, parser):
    first = arguments.seed

    def one(i):
        seed = None if first is None else (first + i) % _SEEDS
        return " ".join(zelmo_toolkit.scramble(seed))

    return _answer_lines(range(arguments.count), one)


def _workers():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:  # not on every platform
        return os.cpu_count() or 1


def _answer_lines(items, answer):
    """Prints answer(item) for each item in order, computed on every core,
    with an empty line and a message naming the line for each InputError.
    1 when there was any, else 0."""
    failed = False
    progress = _Progress(len(items))
    # A bounded window of futures keeps memory flat however many items.
    window = collections.deque()
    workers = _workers()
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        try:
            for number, item in enumerate(items, 1):
                window.append((number, pool.submit(answer, item)))
                if len(window) >= 64 * workers:
                    failed |= _print_answer(*window.popleft(), progress)
            while window:
                failed |= _print_answer(*window.popleft(), progress)
        except BaseException:
            for _, future in window:
                future.cancel()
            raise
        finally:
            progress.close()
    return 1 if failed else 0


def _print_answer(number, future, progress):
    """Prints one answer or reports its error; True for an error."""
    try:
        text, failed = future.result(), False
    except InputError as error:
        print(f"zelmo: line {number}: {error}", file=sys.stderr)
        text, failed = "", True
    print(text)
    progress.step()
    return failed


class _Progress:
    """A bar on standard error, drawn only when it is a terminal, the answers
    go elsewhere and the work has gone on for a while: quick runs and pipes
    see nothing."""

    _DELAY = 1.0
    _WIDTH = 30

    def __init__(self, total):
        self._total = total
        self._done = 0
        self._start = time.monotonic()
        self._drawn_at = None
        # Answers on the same terminal show the progress themselves, and a
        # bar drawn between them would garble them.
        self._shown = total > 1 and sys.stderr.isatty() and not sys.stdout.isatty()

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
        sys.stderr.write(f"\r[{bar}] {self._done}/{self._total} ({rate:.0f}/s)")
        sys.stderr.flush()

    def close(self):
        if self._drawn_at is not None:
            sys.stderr.write("\n")
            sys.stderr.flush()


# ----- Pictures: show --svg/--png and play ----------------------------------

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
        sys.stdout.flush()
        sys.stdout.buffer.write(data)
        return
    try:
        with open(name, "wb") as file:
            file.write(data)
    except OSError as error:
        raise InputError(f"cannot write {name}: {error.strerror}") from None


def _add_play_command(commands):
    play = commands.add_parser(
        "play", help="write an HTML page that plays an algorithm",
        description="Write one self-contained HTML page that shows the cube before the algorithm and after "
                    "each move, with buttons, a slider and the arrow keys. Nothing in it is fetched.")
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


def main(argv=None):
    """Runs the command line on argv (default sys.argv[1:]); returns the exit
    status."""
    parser = _parser()
    arguments = parser.parse_args(argv)
    try:
        status = arguments.run(arguments, parser)
        sys.stdout.flush()
    except InputError as error:
        print(f"zelmo: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130
    except BrokenPipeError:
        # The reader went away (zelmo scramble --count 1000 | head): stop
        # quietly, and keep the interpreter's last flush from complaining.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return 1
    return status
