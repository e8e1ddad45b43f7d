"""The documentation's pictures are what the toolkit draws now: a change to
the drawing that was not followed by scripts/doc_images.py fails here."""

import importlib.util
import pathlib

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "doc_images.py"


def test_the_committed_pictures_are_drawn_by_the_toolkit():
    module_spec = importlib.util.spec_from_file_location("doc_images", SCRIPT)
    doc_images = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(doc_images)
    drawn = doc_images.pictures()
    committed = {path.name for path in doc_images.FOLDER.glob("*.svg")}
    assert committed == set(drawn), "docs/images holds other files than scripts/doc_images.py draws"
    stale = [name for name, text in drawn.items()
             if (doc_images.FOLDER / name).read_text(encoding="utf-8") != text + "\n"]
    assert not stale, f"{stale} differ from what the toolkit draws: run scripts/doc_images.py"
