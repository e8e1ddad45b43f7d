"""Writes each ```python block of README.md to its own file, for the stubs
gate to type-check as a user's program would be.

    python scripts/gates/readme_python.py README.md OUT_DIR

Each file is named after the line its block starts on (readme_line_57.py),
so a report points back into the README. Fails if the README has no Python
block: the gate would then check nothing.
"""

import pathlib
import re
import sys

BLOCK = re.compile(r"^```python[ \t]*\n(.*?)^```[ \t]*$", re.M | re.S)


def main(readme, out_dir):
    text = pathlib.Path(readme).read_text(encoding="utf-8")
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("readme_line_*.py"):
        old.unlink()
    blocks = list(BLOCK.finditer(text))
    if not blocks:
        sys.exit(f"{readme} has no ```python block")
    for block in blocks:
        line = text.count("\n", 0, block.start()) + 1
        (out / f"readme_line_{line}.py").write_text(block.group(1), encoding="utf-8")
        print(out / f"readme_line_{line}.py")


if __name__ == "__main__":
    main(*sys.argv[1:])
