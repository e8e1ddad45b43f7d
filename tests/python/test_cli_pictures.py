"""The command line's pictures: `zelmo show MOVES --svg/--png FILE` and
`zelmo play ALGORITHM -o FILE.html` write what the toolkit draws, to a file
or standard output; a bad option is a usage error (exit 2) that writes
nothing."""

import os
import subprocess
import sys

import pytest

import zelmo
import zelmo_toolkit as toolkit


# The modules found from any working folder, as where they are installed.
ENVIRONMENT = {**os.environ, "PYTHONPATH": os.pathsep.join(
    [os.path.dirname(os.path.abspath(toolkit.__file__)), os.environ.get("PYTHONPATH", "")])}


def zelmo_cli(*arguments, folder=None):
    return subprocess.run([sys.executable, "-m", "zelmo_toolkit", *arguments], capture_output=True, timeout=60,
                          cwd=folder, env=ENVIRONMENT)


def test_show_writes_the_pictures_the_toolkit_draws(tmp_path):
    cube = toolkit.apply(zelmo.Cube(), "R U")
    options = {"view": "top", "size": 150, "mask": "oll", "case": "F R U R' U' F'"}
    run = zelmo_cli("show", "R U", "--case", "F R U R' U' F'", "--view", "top", "--size", "150", "--mask", "oll", "--svg", str(tmp_path / "a.svg"),
                    "--png", str(tmp_path / "a.png"))
    assert (run.returncode, run.stdout, run.stderr) == (0, b"", b"")
    assert (tmp_path / "a.svg").read_text(encoding="utf-8") == toolkit.svg(cube, **options)
    assert (tmp_path / "a.png").read_bytes() == toolkit.png(cube, **options)
    # Without a picture, --case changes the net in the same way.
    net = zelmo_cli("show", "R U", "--case", "F R U R' U' F'")
    assert net.stdout == zelmo_cli("show", "R U F U R U' R' F'").stdout and net.returncode == 0
    to_stdout = zelmo_cli("show", "R", "U", "--svg", "-")
    assert to_stdout.stdout.decode() == toolkit.svg(cube) and to_stdout.returncode == 0
    png_out = zelmo_cli("show", "--png", "-", "--view", "net")
    assert png_out.stdout == toolkit.png(zelmo.Cube(), view="net")


def test_play_writes_the_page(tmp_path):
    start = toolkit.to_facelets(toolkit.random_cube(3))
    run = zelmo_cli("play", "R U // <b>", "--start", start, "--title", "T & <i>", "--view", "net", "-o",
                    str(tmp_path / "p.html"))
    assert (run.returncode, run.stdout, run.stderr) == (0, b"", b"")
    assert (tmp_path / "p.html").read_text(encoding="utf-8") == toolkit.html_player(
        toolkit.from_facelets(start), "R U // <b>", view="net", title="T & <i>")
    to_stdout = zelmo_cli("play", "R", "U2", "-o", "-")
    assert to_stdout.stdout.decode("utf-8") == toolkit.html_player(zelmo.Cube(), "R U2")


@pytest.mark.parametrize("arguments,words", [
    (["show", "R", "--svg", "OUT", "--size", "0"], "must be from 1 to 10000, not 0"),
    (["show", "R", "--svg", "OUT", "--size", "10001"], "must be from 1 to 10000"),
    (["show", "R", "--svg", "OUT", "--view", "side"], "invalid choice: 'side'"),
    (["show", "R", "--svg", "OUT", "--mask", "f2l_9"], "mask must be a stage (cross, f2l"),
    (["show", "R", "--svg", "OUT", "--case", "R Q"], "case: column 3: unexpected 'Q'"),
    (["show", "R", "--case", "R Q"], "argument --case: column 3: unexpected 'Q'"),
    (["show", "R", "--mask", "oll"], "give --svg FILE or --png FILE"),
    (["show", "R", "--svg", "-", "--png", "-"], "cannot both go to standard output"),
    (["play", "R Q", "-o", "OUT"], "argument ALGORITHM: column 3: unexpected 'Q'"),
    (["play", "R", "-o", "OUT", "--start", "U" * 54], "argument --start: 54 stickers are 'U', not 9"),
    (["play", "R", "-o", "OUT", "--size", "-1"], "must be from 1 to 10000"),
    (["play", "R"], "the following arguments are required: -o/--output"),
])
def test_bad_options_are_usage_errors_that_write_nothing(tmp_path, arguments, words):
    run = zelmo_cli(*arguments, folder=tmp_path)
    assert run.returncode == 2 and run.stdout == b""
    assert words in run.stderr.decode(), run.stderr
    assert list(tmp_path.iterdir()) == []


def test_a_file_that_cannot_be_written_is_an_error(tmp_path):
    run = zelmo_cli("show", "R", "--svg", str(tmp_path / "missing" / "a.svg"))
    assert run.returncode == 1 and run.stdout == b""
    assert b"zelmo: cannot write " in run.stderr and b"No such file or directory" in run.stderr


def test_png_without_the_extra_names_it_and_writes_nothing(tmp_path):
    blocked = tmp_path / "blocked"
    blocked.mkdir()
    (blocked / "resvg_py.py").write_text("raise ImportError('not installed')\n", encoding="utf-8")
    environment = {**ENVIRONMENT, "PYTHONPATH": os.pathsep.join([str(blocked), ENVIRONMENT["PYTHONPATH"]])}
    run = subprocess.run([sys.executable, "-m", "zelmo_toolkit", "show", "R", "--svg", "a.svg", "--png", "a.png"],
                         capture_output=True, timeout=60, cwd=tmp_path, env=environment)
    assert run.returncode == 1 and run.stdout == b""
    assert b"png needs the rasteriser of the extra zelmo[images]" in run.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == ["blocked"]
