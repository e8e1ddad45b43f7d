"""MkDocs hooks for the site: the generated API reference pages, and a nav
that names pages before they are written.

The reference is made from the code on every build, never copied by hand:
one page per Python module of the package (mkdocstrings reads its docstrings
and stubs from the installed modules), and one per public C++ header, the
headers that CMake installs, each shown as its overview comment and then its
declarations with their comments.
"""

from __future__ import annotations

import importlib
import importlib.util
import pathlib
import re
import xml.etree.ElementTree as ET
from typing import Any

from mkdocs.structure.files import File, Files

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The Python modules of the package, in the order the reference lists them.
# One that is not installed (zelmo_gym before its extra exists) gets no page.
PYTHON_MODULES = ("zelmo", "zelmo_strings", "zelmo_toolkit", "zelmo_gym")
# Where the installed headers are listed: install(FILES ... DESTINATION ...).
HEADER_FOLDERS = ("core", "toolkit")
REFERENCE_SECTION = "API reference"
# The model page's figure of the sticker numbering and the facelet order,
# drawn by the toolkit's own pictures once the installed toolkit has them.
NUMBERING_FIGURE = "figures/sticker-numbering.svg"
NUMBERING_MARKER = "<!-- figure: sticker numbering -->"
SVG = "http://www.w3.org/2000/svg"

INSTALL_FILES = re.compile(r"install\(FILES\s+([^)]*?)\s+DESTINATION", re.S)
GUARD = re.compile(r"^#(ifndef|define|endif)\b.*_H_\b")
SECTION_RULE = re.compile(r"^\s*// -{3,} (.+?) -+\s*$")


def python_modules() -> list[str]:
    return [name for name in PYTHON_MODULES if importlib.util.find_spec(name) is not None]


def public_headers() -> list[pathlib.Path]:
    headers = []
    for folder in HEADER_FOLDERS:
        cmake = (ROOT / folder / "CMakeLists.txt").read_text(encoding="utf-8")
        for listed in INSTALL_FILES.findall(cmake):
            headers += [ROOT / folder / name for name in listed.split() if name.endswith(".h")]
    return headers


def python_page(module: str) -> str:
    return f"# `{module}`\n\n::: {module}\n    options:\n      show_root_heading: false\n"


def escape_prose(text: str) -> str:
    """Markdown text with <, > and & shown as written, code spans left alone."""
    parts = re.split(r"(`[^`]*`)", text)
    for i in range(0, len(parts), 2):
        parts[i] = parts[i].replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return "".join(parts)


def overview_markdown(comment: list[str]) -> str:
    """The header's opening comment as Markdown: lines indented past the text
    (examples, the sticker net) become code blocks, the rest paragraphs."""
    out: list[str] = []
    code: list[str] = []

    def flush_code() -> None:
        while code and not code[-1].strip():
            code.pop()
        if code:
            out.extend(["", "```cpp", *code, "```", ""])
            code.clear()

    for line in comment:
        if line.startswith("  ") or (code and not line.strip()):
            code.append(line[2:])
            continue
        flush_code()
        out.append(escape_prose(line))
    flush_code()
    return "\n".join(out).strip() + "\n"


def header_page(header: pathlib.Path) -> str:
    lines = header.read_text(encoding="utf-8").splitlines()
    comment = []
    while lines and lines[0].startswith("//"):
        comment.append(lines.pop(0)[2:].removeprefix(" "))
    declarations = [
        line for line in lines if not GUARD.match(line) and not line.startswith("#include")
    ]
    relative = header.relative_to(ROOT).as_posix()
    return (
        f"# `{header.name}`\n\n"
        f"`#include \"{header.name}\"`: installed as `include/zelmo/{header.name}`, the"
        f" include folder that `zelmo::core` and `zelmo::toolkit` give (in the source"
        f" tree: `{relative}`)\n\n"
        f"{overview_markdown(comment)}\n"
        f"## Declarations\n\n{declarations_markdown(declarations)}"
    )


def declarations_markdown(lines: list[str]) -> str:
    """The declarations as code blocks, split at the header's own section
    rules (`// ----- Moves -----`), each of which becomes a heading."""
    out: list[str] = []
    block: list[str] = []

    def flush() -> None:
        text = re.sub(r"\n{3,}", "\n\n", "\n".join(block)).strip("\n")
        if text.strip():
            out.extend(["```cpp", text, "```", ""])
        block.clear()

    for line in lines:
        rule = SECTION_RULE.match(line)
        if rule:
            flush()
            out.extend([f"### {escape_prose(rule.group(1))}", ""])
        else:
            block.append(line)
    flush()
    return "\n".join(out)


def numbering_figure() -> str | None:
    """The net of the solved cube as the toolkit draws it, each sticker
    labelled with its place (U0 ... B8) and its index in the facelet order
    (0 ... 53); None when the installed toolkit draws no pictures."""
    toolkit = importlib.import_module("zelmo_toolkit")
    if not hasattr(toolkit, "svg"):
        return None
    zelmo = importlib.import_module("zelmo")
    ET.register_namespace("", SVG)
    root = ET.fromstring(toolkit.svg(zelmo.Cube(), view="net", size=720))
    parents = {child: parent for parent in root.iter() for child in parent}
    stickers = [e for e in root.iter() if e.get("data-sticker")]
    order = {f"{face}{k}": 9 * i + k for i, face in enumerate("URFDLB") for k in range(9)}
    for sticker in stickers:
        x, y, w, h = (float(sticker.get(a, "0")) for a in ("x", "y", "width", "height"))
        place = sticker.get("data-sticker", "")
        for dy, text, scale in ((-0.1, place, 0.3), (0.22, str(order[place]), 0.2)):
            label = ET.SubElement(parents[sticker], f"{{{SVG}}}text", {
                "x": f"{x + w / 2:.1f}", "y": f"{y + h * (0.5 + dy):.1f}",
                "font-family": "sans-serif", "font-size": f"{h * scale:.1f}",
                "text-anchor": "middle", "dominant-baseline": "central",
                "fill": "#000", "stroke": "#fff", "stroke-width": f"{h * 0.02:.1f}",
                "paint-order": "stroke",
            })
            label.text = text
    return ET.tostring(root, encoding="unicode")


def on_page_markdown(markdown: str, page: Any, **kwargs: Any) -> str:
    if page.file.src_uri == "model.md" and numbering_figure() is not None:
        figure = (
            f"![The sticker numbering and the facelet order]({NUMBERING_FIGURE})\n\n"
            "The same net as the toolkit's `svg(cube, view=\"net\")` draws it: each"
            " sticker with its place and, below, its index in the facelet order."
        )
        markdown = markdown.replace(NUMBERING_MARKER, figure)
    return markdown


def generated_pages() -> dict[str, str]:
    pages = {f"reference/python/{name}.md": python_page(name) for name in python_modules()}
    for header in public_headers():
        pages[f"reference/cpp/{header.stem}.md"] = header_page(header)
    figure = numbering_figure()
    if figure is not None:
        pages[NUMBERING_FIGURE] = figure
    return pages


def reference_nav() -> list[dict[str, Any]]:
    python = [{name: f"reference/python/{name}.md"} for name in python_modules()]
    cpp = [{f"{h.name}": f"reference/cpp/{h.stem}.md"} for h in public_headers()]
    return [{"Python": python}, {"C++": cpp}]


def present(entries: list[Any], docs_dir: pathlib.Path) -> list[Any]:
    """The nav without pages whose file does not exist (yet)."""
    kept: list[Any] = []
    for entry in entries:
        if isinstance(entry, dict):
            (title, target), = entry.items()
            if isinstance(target, list):
                children = present(target, docs_dir)
                if title == REFERENCE_SECTION:
                    children += reference_nav()
                if children:
                    kept.append({title: children})
            elif (docs_dir / target).is_file():
                kept.append(entry)
        elif (docs_dir / entry).is_file():
            kept.append(entry)
    return kept


def on_config(config: Any) -> Any:
    config["nav"] = present(config["nav"], pathlib.Path(config["docs_dir"]))
    return config


def on_files(files: Files, config: Any) -> Files:
    for path, content in generated_pages().items():
        files.append(File.generated(config, path, content=content))
    return files
