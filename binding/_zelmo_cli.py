"""The zelmo command line: show, solve and scramble cubes.

    zelmo show "R U R' U'"              the net after the moves
    zelmo solve FACELETS                a solution of a 54-letter facelet string
    zelmo solve --moves "R U R' U'"     a solution of the cube those moves make
    zelmo solve - < cubes.txt           one answer a line, on every core
    zelmo solve --cache FILE ...        faster, with the solver's exact tables in FILE
    zelmo solve --optimal ...           a shortest solution (also --count N, --threads N)
    zelmo distance FACELETS|--moves ... the length of a shortest solution
    zelmo scramble --count 5 --seed 1   random-state scrambles, one a line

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
    _add_optimal_commands(commands, solve)

    scramble = commands.add_parser("scramble", help="print random-state scrambles, one a line")
    scramble.add_argument("--count", type=_count, default=1, metavar="N",
                          help="how many (default 1)")
    scramble.add_argument("--seed", type=_seed, metavar="S",
                          help="seed of the first scramble, the next taking S+1 and so on "
                               "(default: fresh entropy)")
    scramble.set_defaults(run=_scramble)
    return parser


def _show(arguments, parser):
    cube = _cube_of_moves(" ".join(arguments.moves))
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
    if arguments.optimal or (arguments.count, arguments.threads, arguments.memory) != (None, None, None):
        return _solve_optimal(arguments, parser)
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


def _add_optimal_commands(commands, solve):
    """solve --optimal's options and the distance command."""
    threads_help = "threads searching each cube (default every core; 1 with '-')"
    solve.add_argument("--optimal", action="store_true",
                       help="print a shortest solution, proved shortest (seconds to minutes); "
                            "--cache FILE then holds its table (about 730 MiB, built in about a "
                            "minute on every core the first time)")
    solve.add_argument("--count", type=_count, metavar="N",
                       help="with --optimal: the first N shortest solutions, one a line")
    solve.add_argument("--threads", type=_length, metavar="N", help="with --optimal: " + threads_help)
    solve.add_argument("--memory", type=_length, metavar="BYTES",
                       help="with --optimal: the largest table that fits (default 2**30: the "
                            "730 MiB one with --cache, else the 31 MiB one, built each run)")
    distance = commands.add_parser(
        "distance", help="print the fewest face turns that solve the cube",
        description="Print the length of the shortest solution in face turns (0 to 20). "
                    "With '-', read one cube a line from standard input.")
    distance.add_argument("cube", nargs="?", metavar="FACELETS",
                          help="54 letters U R F D L B, faces in that order, or '-'")
    distance.add_argument("--moves", metavar="TEXT",
                          help="the cube these moves make from the solved one; '-' reads "
                               "one sequence a line from standard input")
    distance.add_argument("--timeout", type=_seconds, metavar="SECONDS",
                          help="give up after this long, naming the length proved so far")
    distance.add_argument("--threads", type=_length, metavar="N", help=threads_help)
    distance.add_argument("--cache", type=_cache_file, metavar="FILE",
                          help="the optimal table file (about 730 MiB): read from FILE, or "
                               "built (about a minute, on every core) and written there")
    distance.add_argument("--memory", type=_length, metavar="BYTES",
                          help="the largest table that fits (default 2**30: the 730 MiB one "
                               "with --cache, else the 31 MiB one, built each run)")
    distance.set_defaults(run=_distance, count=None)


def _solve_optimal(arguments, parser):
    if not arguments.optimal:
        parser.error("--count, --threads and --memory go with --optimal")
    count = 1 if arguments.count is None else arguments.count
    return _answer_optimal(arguments, parser, lambda solutions: "\n".join(map(" ".join, solutions)),
                           count)


def _distance(arguments, parser):
    return _answer_optimal(arguments, parser, lambda solutions: str(len(solutions[0])), 1)


def _answer_optimal(arguments, parser, text_of, count):
    """Prints text_of(the first count shortest solutions) of each cube the
    arguments name."""
    if (arguments.cube is None) == (arguments.moves is None):
        parser.error(f"{arguments.command} takes either FACELETS or --moves TEXT")
    source = arguments.cube if arguments.moves is None else arguments.moves
    read = _cube_of_facelets if arguments.moves is None else _cube_of_moves
    if source == "-" and count > 1:
        parser.error("--count takes one cube, not '-'")
    threads = arguments.threads if arguments.threads is not None else 1 if source == "-" else 0
    if arguments.cache is not None or arguments.memory is not None:
        memory = 2**30 if arguments.memory is None else arguments.memory
        try:
            zelmo_toolkit.prepare_optimal(cache=arguments.cache, memory=memory)
        except OSError as error:
            raise InputError(f"cannot use the cache file {arguments.cache}: {error.strerror}") from None
        except ValueError as error:
            raise InputError(error) from None

    def answer(text):
        try:
            return text_of(zelmo_toolkit.solve_optimal(read(text.strip()), arguments.timeout, threads, count))
        except ValueError as error:
            raise InputError(error) from None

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
