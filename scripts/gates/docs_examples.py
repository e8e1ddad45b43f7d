"""Runs the examples of the documentation as a user would, for the docs gate.

    python scripts/gates/docs_examples.py python JOBS PYTHON FILE.py...
    python scripts/gates/docs_examples.py commands JOBS PAGE.md...

`python`: each file (a ```python block that readme_python.py wrote out) in a
fresh interpreter PYTHON, from the current folder; it must exit 0.

`commands`: each ```sh block whose first line starts with `zelmo` is run by
bash from the current folder, with the `zelmo` found on PATH, and must exit
0. When the page shows the output, as a ```text block right after it (blank
lines between at most), standard output must be that text, line for line
(trailing spaces aside, which editors drop).

Examples run JOBS at a time; each failure is shown with its page and line
and what it printed, and any failure fails the run.
"""

import concurrent.futures
import pathlib
import re
import subprocess
import sys

# Long enough for the examples that build the solver's exact tables on two
# cores; an example past it hangs.
TIMEOUT = 300
SH_BLOCK = re.compile(
    r"^```sh[ \t]*\n(?P<script>zelmo\b.*?)^```[ \t]*\n"
    r"(?:[ \t]*\n)*(?:```text[ \t]*\n(?P<output>.*?)^```[ \t]*$)?",
    re.M | re.S,
)


class Example:
    def __init__(self, where, argv, expected=None):
        self.where = where
        self.argv = argv
        self.expected = expected

    def run(self):
        """None when it passed, else what went wrong."""
        try:
            done = subprocess.run(self.argv, capture_output=True, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return f"{self.where}: still running after {TIMEOUT} s"
        if done.returncode != 0:
            return f"{self.where}: exit status {done.returncode}\n{done.stdout}{done.stderr}"
        if self.expected is not None and lines(done.stdout) != lines(self.expected):
            return (f"{self.where}: the output is not what the page shows\n"
                    f"--- the page\n{self.expected}--- the program\n{done.stdout}")
        return None


def lines(text):
    out = [line.rstrip() for line in text.splitlines()]
    while out and not out[-1]:
        out.pop()
    return out


def python_examples(python, files):
    return [Example(pathlib.Path(f).name, [python, f]) for f in files]


def command_examples(pages):
    examples = []
    for page in pages:
        text = pathlib.Path(page).read_text(encoding="utf-8")
        for block in SH_BLOCK.finditer(text):
            line = text.count("\n", 0, block.start()) + 1
            script = "set -euo pipefail\n" + block.group("script")
            examples.append(Example(f"{page}:{line}", ["bash", "-c", script], block.group("output")))
    return examples


def main(kind, jobs, *args):
    if kind == "python":
        examples = python_examples(args[0], args[1:])
    elif kind == "commands":
        examples = command_examples(args)
    else:
        sys.exit(f"unknown kind {kind!r}: python or commands")
    if not examples:
        sys.exit(f"no {kind} example found")
    with concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        failures = [f for f in pool.map(Example.run, examples) if f is not None]
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(examples) - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(*sys.argv[1:])
