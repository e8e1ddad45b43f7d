"""The command line, run as `python -m zelmo_toolkit` the way users run it:
answers alone on stdout, messages on stderr, exit status 0, 1 or 2."""

import argparse
import importlib.metadata
import io
import os
import shutil
import signal
import subprocess
import sys
import time

import pytest

import zelmo
import zelmo_cli as cli
import zelmo_toolkit
from zelmo_toolkit import apply, from_facelets, from_net, random_cube, scramble, solve, to_facelets

SOLVED = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"
SCRAMBLED = to_facelets(random_cube(3))


ZELMO = [sys.executable, "-m", "zelmo_toolkit"]


def zelmo_cli(*arguments, stdin=""):
    return subprocess.run([*ZELMO, *arguments], input=stdin,
                          capture_output=True, text=True, encoding="utf-8", timeout=60)


def solves(facelets, solution):
    return apply(from_facelets(facelets), solution).isSolved()


def test_show_prints_the_net_after_the_moves():
    cube = apply(zelmo.Cube(), "R U R' U'")
    for arguments in (["R U R' U'"], ["R", "U", "R'", "U'"]):
        run = zelmo_cli("show", *arguments)
        assert (run.returncode, "\n" + run.stdout, run.stderr) == (0, str(cube), "")
    letters = zelmo_cli("show", "--letters", "R U R' U'")
    assert letters.returncode == 0 and "W " in letters.stdout
    assert to_facelets(from_net("\n" + letters.stdout)) == to_facelets(cube)
    assert "\n" + zelmo_cli("show").stdout == str(zelmo.Cube())


def test_show_reads_a_facelet_string_and_never_takes_a_near_miss_for_moves():
    facelets = to_facelets(random_cube(5))
    run = zelmo_cli("show", facelets)
    assert (run.returncode, "\n" + run.stdout, run.stderr) == (0, str(from_facelets(facelets)), "")
    # Both a facelet string and 54 moves: read as the facelets it was meant as.
    assert "\n" + zelmo_cli("show", SOLVED).stdout == str(zelmo.Cube())
    typo = zelmo_cli("show", SOLVED[:-1])
    assert (typo.returncode, typo.stdout) == (1, "")
    assert typo.stderr == "zelmo: expected 54 letters, got 53\n"
    # Moves written as one word stay moves while they are few.
    assert "\n" + zelmo_cli("show", "RUURRFFDDLLBBRUURRFFD").stdout != str(zelmo.Cube())


def test_solve_prints_a_solution():
    run = zelmo_cli("solve", SCRAMBLED)
    assert run.returncode == 0 and run.stderr == ""
    assert solves(SCRAMBLED, run.stdout.strip())
    moves = zelmo_cli("solve", "--moves", "R U R' U'", "--max-length", "4")
    assert moves.returncode == 0 and solves(to_facelets(apply(zelmo.Cube(), "R U R' U'")),
                                            moves.stdout.strip())
    assert zelmo_cli("solve", SOLVED).stdout == "\n"
    timed = zelmo_cli("solve", SCRAMBLED, "--timeout", "0.5")
    assert timed.returncode == 0 and solves(SCRAMBLED, timed.stdout.strip())


@pytest.mark.parametrize("arguments, message", [
    (["solve", "UUU"], "54"),
    (["solve", "--moves", "R Q"], "column 3"),
    (["solve", SCRAMBLED, "--max-length", "5"], "at most 5 moves"),
    (["show", "R Q"], "column 3"),
    (["solve", "--moves", "R U", "--max-length", "1"], "at most 1 move exists"),
    (["solve", "R U2 F' L D2 B R2 U F2 D' L B2 R' U2 F D L2 B' R U D2 F'"],
     "expected 54 letters, got 56 (a move sequence? use --moves)"),
    (["solve", "--moves", SOLVED], "expected moves, got a facelet string (drop --moves)"),
])
def test_bad_input_exits_1_with_a_message(arguments, message):
    run = zelmo_cli(*arguments)
    assert (run.returncode, run.stdout) == (1, "")
    assert run.stderr.startswith("zelmo: ") and message in run.stderr


def test_solve_dash_answers_every_line_in_order():
    cubes = [to_facelets(apply(zelmo.Cube(), scramble(seed))) for seed in range(40)]
    lines = cubes[:3] + ["not a cube", SOLVED] + cubes[3:] + ["  " + cubes[0] + "  "]
    run = zelmo_cli("solve", "-", stdin="\n".join(lines) + "\n")
    answers = run.stdout.split("\n")
    assert answers.pop() == "" and len(answers) == len(lines)
    assert run.returncode == 1
    assert run.stderr.count("\n") == 1 and run.stderr.startswith("zelmo: line 4: ")
    assert answers[3] == "" and answers[4] == ""
    forgot = zelmo_cli("solve", "-", stdin=" ".join(scramble(1)) + "\n")
    assert forgot.stderr.startswith("zelmo: line 1: expected 54 letters, got ")
    assert forgot.stderr.endswith(" (a move sequence? use --moves)\n")
    for line, answer in zip(lines, answers):
        if line != "not a cube":
            assert solves(line.strip(), answer), line

    good = zelmo_cli("solve", "--moves", "-", stdin="R U\nF2 D'\n\n")
    assert (good.returncode, good.stderr) == (0, "")
    assert len(good.stdout.split("\n")) == 4


def test_solve_with_a_cache_file_reads_it_and_answers_as_without(solver_cache):
    path = str(solver_cache.path)
    before = os.stat(path)
    one = zelmo_cli("solve", "--cache", path, SCRAMBLED)
    assert (one.returncode, one.stdout, one.stderr) == (0, " ".join(solve(from_facelets(SCRAMBLED))) + "\n", "")
    lines = zelmo_cli("solve", "--moves", "-", "--cache", path, stdin="R U\nF2 D'\n")
    answers = "".join(" ".join(solve(apply(zelmo.Cube(), moves))) + "\n" for moves in ("R U", "F2 D'"))
    assert (lines.returncode, lines.stdout, lines.stderr) == (0, answers, "")
    after = os.stat(path)
    assert (after.st_ino, after.st_mtime_ns) == (before.st_ino, before.st_mtime_ns)


def test_an_unusable_cache_file_exits_1_before_solving(tmp_path):
    missing = str(tmp_path / "missing" / "solver.tables")
    message = f"zelmo: cannot use the cache file {missing}: No such file or directory\n"
    for arguments, stdin in (([SCRAMBLED], ""), (["-"], SCRAMBLED + "\n")):
        run = zelmo_cli("solve", "--cache", missing, *arguments, stdin=stdin)
        assert (run.returncode, run.stdout, run.stderr) == (1, "", message)


def test_scramble_prints_one_a_line_from_the_seed_on():
    run = zelmo_cli("scramble", "--count", "3", "--seed", "5")
    assert (run.returncode, run.stderr) == (0, "")
    assert run.stdout.splitlines() == [" ".join(scramble(seed)) for seed in (5, 6, 7)]
    last = zelmo_cli("scramble", "--count", "2", "--seed", str(2**64 - 1)).stdout.splitlines()
    assert last == [" ".join(scramble(2**64 - 1)), " ".join(scramble(0))]
    fresh = zelmo_cli("scramble", "--count", "2").stdout.splitlines()
    assert len(fresh) == 2 and fresh[0] != fresh[1]


@pytest.mark.parametrize("arguments", [
    [], ["spin"], ["show", "--colour"], ["solve"], ["solve", SOLVED, "--moves", "R"],
    ["solve", SOLVED, "--max-length", "-1"], ["solve", SOLVED, "--timeout", "-1"],
    ["solve", SOLVED, "--timeout", "nan"], ["scramble", "--count", "0"],
    ["scramble", "--seed", "-1"], ["scramble", "--seed", str(2**64)], ["scramble", "--seed", "x"],
    ["solve", SOLVED, "--cache", ""],
])
def test_usage_errors_exit_2_and_print_nothing_on_stdout(arguments):
    run = zelmo_cli(*arguments)
    assert (run.returncode, run.stdout) == (2, "")
    assert "usage: zelmo" in run.stderr


def test_solve_without_a_cube_prints_the_usage_of_solve():
    run = zelmo_cli("solve")
    assert (run.returncode, run.stdout) == (2, "")
    assert run.stderr.startswith("usage: zelmo solve ") and "--moves TEXT" in run.stderr


# A proven shortest solution (no time limit) comes at once for short cubes only.
@pytest.mark.parametrize("moves, timeout, value", [
    ("R U", "0", 0.0), ("R U2 F' L D2 B R2 U F2 D' L B2", "0", 0.0),
    ("R U", "inf", float("inf")), ("R U", "1e999", float("inf")),
])
def test_any_timeout_solve_takes_gives_its_answer(moves, timeout, value):
    run = zelmo_cli("solve", "--moves", moves, "--timeout", timeout)
    try:
        expected = (0, " ".join(solve(apply(zelmo.Cube(), moves), timeout=value)) + "\n", "")
    except ValueError as error:
        expected = (1, "", f"zelmo: {error}\n")
    assert (run.returncode, run.stdout, run.stderr) == expected


def test_one_version_everywhere():
    version = importlib.metadata.version("zelmo")
    assert zelmo.__version__ == zelmo_toolkit.__version__ == version
    run = zelmo_cli("--version")
    assert (run.returncode, run.stdout, run.stderr) == (0, f"zelmo {version}\n", "")


def test_every_help_shows_an_example():
    parser = cli._parser()
    commands = next(action.choices for action in parser._actions
                    if isinstance(action, argparse._SubParsersAction))
    helps = {"": parser.format_help()} | {name: sub.format_help() for name, sub in commands.items()}
    for name, text in helps.items():
        assert "\nexample:\n" in text, f"zelmo {name} --help shows no example"
        example = text.split("\nexample:\n", 1)[1].splitlines()[0]
        assert example.startswith(f"  zelmo {name}".rstrip()), (name, example)
    run = zelmo_cli("solve", "--help")
    assert run.returncode == 0 and "\nexample:\n  zelmo solve " in run.stdout


def in_shell(redirection, *arguments):
    return ["sh", "-c", f'"$0" "$@" {redirection}', *ZELMO, *arguments]


@pytest.mark.parametrize("arguments, stdin", [
    (["scramble", "--count", "3", "--seed", "1"], None), (["show", "R"], None),
    (["solve", "--moves", "R"], None), (["solve", "--moves", "-"], "R\nU\n"),
])
@pytest.mark.parametrize("redirection, reason", [
    (">/dev/full", "No space left on device"), (">&-", "standard output is closed"),
])
def test_an_unusable_output_is_said_in_one_line(arguments, stdin, redirection, reason):
    run = subprocess.run(in_shell(redirection, *arguments), input=stdin, stderr=subprocess.PIPE,
                         text=True, timeout=60)
    assert (run.returncode, run.stderr) == (1, f"zelmo: cannot write the output: {reason}\n")


def test_a_closed_input_is_said_in_one_line():
    run = subprocess.run(in_shell("<&-", "solve", "--moves", "-"), capture_output=True, text=True,
                         timeout=60)
    assert (run.returncode, run.stdout, run.stderr) == (
        1, "", "zelmo: cannot read the input: standard input is closed\n")


@pytest.mark.parametrize("arguments", [["-"], [" ".join(scramble(1))]])
def test_ctrl_c_stops_a_long_solve_with_status_130(arguments):
    # Bound 15 is far below these cubes' distance: the search runs for hours.
    stdin = "R U\n" + (" ".join(scramble(1)) + "\n") * 20
    with subprocess.Popen([*ZELMO, "solve", "--max-length", "15", "--moves", *arguments],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True) as process:
        if arguments == ["-"]:
            process.stdin.write(stdin)
            process.stdin.close()
            assert process.stdout.readline() == " ".join(solve(apply(zelmo.Cube(), "R U"))) + "\n"
        else:
            # Solving has begun once a second thread runs.
            while len(os.listdir(f"/proc/{process.pid}/task")) < 2:
                time.sleep(0.01)
        time.sleep(0.3)
        process.send_signal(signal.SIGINT)
        try:
            status = process.wait(timeout=5)
        finally:
            process.kill()
        assert (status, process.stderr.read()) == (130, "")


def test_a_closed_pipe_ends_quietly():
    with subprocess.Popen([sys.executable, "-m", "zelmo_toolkit", "scramble", "--count", "3000"],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE) as process:
        process.stdout.readline()
        process.stdout.close()
        assert process.stderr.read() == b""
    assert process.returncode == 1


def test_the_console_script_runs_the_same_program():
    script = shutil.which("zelmo", path=os.path.dirname(sys.executable))
    if script is None:
        pytest.skip("the console script comes with pip install, not with a build tree")
    run = subprocess.run([script, "scramble", "--seed", "3"], capture_output=True, text=True,
                         timeout=60)
    assert (run.returncode, run.stdout, run.stderr) == (0, " ".join(scramble(3)) + "\n", "")


class Terminal(io.StringIO):
    def isatty(self):
        return True


def test_progress_shows_on_a_terminal_only(monkeypatch, capsys):
    monkeypatch.setattr(cli._Progress, "_DELAY", 0.0)
    assert cli.main(["scramble", "--count", "3", "--seed", "1"]) == 0
    quiet = capsys.readouterr()
    assert quiet.err == "" and len(quiet.out.splitlines()) == 3

    terminal = Terminal()
    monkeypatch.setattr(sys, "stderr", terminal)
    assert cli.main(["scramble", "--count", "3", "--seed", "1"]) == 0
    assert capsys.readouterr().out == quiet.out
    assert "3/3" in terminal.getvalue() and terminal.getvalue().endswith("\n")


def test_of_two_commands_in_a_pipe_only_the_last_draws_progress(monkeypatch):
    monkeypatch.setattr(cli._Progress, "_DELAY", 0.0)
    monkeypatch.setattr(sys, "stderr", Terminal())
    read_end, write_end = os.pipe()
    os.close(read_end)
    with open(write_end, "w") as pipe:
        monkeypatch.setattr(sys, "stdout", pipe)
        progress = cli._Progress(3)
        for _ in range(3):
            progress.step()
        progress.close()
    assert sys.stderr.getvalue() == ""


@pytest.mark.parametrize("before, rewrite, said", [
    (None, True, "built the solver's tables into the cache file {}"),
    (b"damaged", True, "the cache file {} held no valid tables: rebuilt it"),
    (b"valid", False, None),
])
def test_a_cache_file_written_by_solve_is_said_on_stderr(monkeypatch, capsys, tmp_path, before,
                                                         rewrite, said):
    cache = tmp_path / "solver.tables"
    if before is not None:
        cache.write_bytes(before)

    def prepare(cache):
        if rewrite:
            fresh = tmp_path / "fresh"
            fresh.write_bytes(b"tables")
            os.replace(fresh, cache)

    monkeypatch.setattr(zelmo_toolkit, "prepare", prepare)
    assert cli.main(["solve", "--cache", str(cache), SOLVED]) == 0
    run = capsys.readouterr()
    assert run.out == "\n"
    assert run.err == ("" if said is None else "zelmo: " + said.format(cache) + "\n")
