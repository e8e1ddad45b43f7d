"""The pictures of the documentation, docs/images/*.svg, drawn by the toolkit.

    PYTHONPATH=build/binding python scripts/doc_images.py    # writes them again

tests/python/test_doc_images.py fails when a committed file is not what
this draws now: after a change to the pictures, run this and commit them.
"""

import pathlib
import sys

import zelmo
import zelmo_toolkit as toolkit

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "docs" / "images"

SCRAMBLED = toolkit.apply(zelmo.Cube(), "R U2 F' L D2 B R' U F2 D'")
T_PERM = "R U R' U' R' F R2 U' R' U' R U R' F'"


def pictures():
    """{file name: SVG text}"""
    return {
        "cube.svg": toolkit.svg(SCRAMBLED, view="cube"),
        "net.svg": toolkit.svg(SCRAMBLED, view="net", size=300),
        "top.svg": toolkit.svg(SCRAMBLED, view="top"),
        "oll-case.svg": toolkit.svg(zelmo.Cube(), view="top", size=150, mask="oll", case="F R U R' U' F'"),
        "t-perm.svg": toolkit.svg(zelmo.Cube(), view="top", size=150, case=T_PERM,
                                  arrows=[("U3", "U5"), ("U5", "U3"), ("U2", "U8"), ("U8", "U2")]),
        "f2l-slot.svg": toolkit.svg(zelmo.Cube(), view="cube", size=150, mask="f2l_1", case="R U R' U' R U R'"),
    }


def main():
    FOLDER.mkdir(parents=True, exist_ok=True)
    for name, text in pictures().items():
        (FOLDER / name).write_text(text + "\n", encoding="utf-8")
        print(FOLDER / name, file=sys.stderr)


if __name__ == "__main__":
    main()
