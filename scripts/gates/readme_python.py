"""Writes each ```python block of the README (or of any Markdown pages) to
its own file, for the stubs and docs gates to run and type-check as a
user's program would be.

    python scripts/gates/readme_python.py PAGE.md... OUT_DIR

Each file is named after its page and the line its block starts on
(readme_line_57.py, docs_solving_line_93.py), so a report points back into
the page. Fails if the pages have no Python block: the gate would then
check nothing.
"""

import pathlib
import re
import sys

BLOCK = re.compile(r"^```python[ \t]*\n(.*?)^```[ \t]*$", re.M | re.S)


def module_name(page):
    """readme for README.md, docs_get_started for docs/get-started.md."""
    return re.sub(r"[^0-9a-z]+", "_", str(pathlib.PurePath(page).with_suffix("")).lower())


def main(*args):
    *pages, out_dir = args
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*_line_*.py"):
        old.unlink()
    written = 0
    for page in pages:
        text = pathlib.Path(page).read_text(encoding="utf-8")
        for block in BLOCK.finditer(text):
            line = text.count("\n", 0, block.start()) + 1
            path = out / f"{module_name(page)}_line_{line}.py"
            path.write_text(block.group(1), encoding="utf-8")
            print(path)
            written += 1
    if not written:
        sys.exit(f"no ```python block in {', '.join(pages)}")


if __name__ == "__main__":
    main(*sys.argv[1:])
