"""The command line, run as `python -m zelmo_toolkit` the way users run it:
answers alone on stdout, messages on stderr, exit status 0, 1 or 2."""

import io
import os
import shutil
import subprocess
import sys

import pytest

import _zelmo_cli
import zelmo
from zelmo_toolkit import apply, from_facelets, from_net, random_cube, scramble, solve, to_facelets

SOLVED = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"
SCRAMBLED = to_facelets(random_cube(3))


def zelmo_cli(*arguments, stdin=""):
    return subprocess.run([sys.executable, "-m", "zelmo_toolkit", *arguments], input=stdin,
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
    ["solve", SOLVED, "--max-length", "-1"], ["solve", SOLVED, "--timeout", "0"],
    ["solve", SOLVED, "--timeout", "nan"], ["scramble", "--count", "0"],
    ["scramble", "--seed", "-1"], ["scramble", "--seed", str(2**64)], ["scramble", "--seed", "x"],
    ["solve", SOLVED, "--cache", ""],
])
def test_usage_errors_exit_2_and_print_nothing_on_stdout(arguments):
    run = zelmo_cli(*arguments)
    assert (run.returncode, run.stdout) == (2, "")
    assert "usage: zelmo" in run.stderr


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
    monkeypatch.setattr(_zelmo_cli._Progress, "_DELAY", 0.0)
    assert _zelmo_cli.main(["scramble", "--count", "3", "--seed", "1"]) == 0
    quiet = capsys.readouterr()
    assert quiet.err == "" and len(quiet.out.splitlines()) == 3

    terminal = Terminal()
    monkeypatch.setattr(sys, "stderr", terminal)
    assert _zelmo_cli.main(["scramble", "--count", "3", "--seed", "1"]) == 0
    assert capsys.readouterr().out == quiet.out
    assert "3/3" in terminal.getvalue() and terminal.getvalue().endswith("\n")
