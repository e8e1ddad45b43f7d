"""Pictures: every sticker of an SVG reads back as the cube's colour at its
place, masks grey exactly their places in every view, arrows and cases draw
what they name, PNG pixels are the SVG's colours, the player page holds every
step, and nothing of the caller's reaches the markup as markup."""

import io
import re
import sys
import xml.etree.ElementTree as ET

import pytest

import zelmo
import zelmo_toolkit as toolkit
from support import sticker_centres

SVG = "{http://www.w3.org/2000/svg}"
XHTML = "{http://www.w3.org/1999/xhtml}"
HEX = {"W": "#ffffff", "R": "#b71234", "G": "#009b48", "Y": "#ffd500", "O": "#ff5800", "B": "#0046ad"}
GREY = "#808080"
PLACES = [face + str(i) for face in "URFDLB" for i in range(9)]
SHOWN = {
    "net": set(PLACES),
    "cube": {p for p in PLACES if p[0] in "UFR"},
    "top": {p for p in PLACES if p[0] == "U" or (p[0] in "RFLB" and p[1] in "012")},
}
# The SVG elements and attributes the pictures may use, and nothing else.
ALLOWED = {
    "svg": {"width", "height", "viewBox"},
    "title": set(),
    "g": {"fill", "stroke", "stroke-width", "stroke-linecap", "data-arrow"},
    "rect": {"x", "y", "width", "height", "rx", "fill", "data-sticker"},
    "polygon": {"points", "fill", "data-sticker"},
    "line": {"x1", "y1", "x2", "y2"},
}


# What each attribute's value must look like.
VALUES = {
    "fill": r"#[0-9a-f]{6}", "stroke": r"#[0-9a-f]{6}", "stroke-linecap": "round",
    "viewBox": r"0 0 \d+ \d+", "points": r"-?\d+,-?\d+( -?\d+,-?\d+){2,3}",
    "data-sticker": r"[URFDLB][0-8]", "data-arrow": r"[URFDLB][0-8]( [URFDLB][0-8])+",
}


def parsed(svg):
    root = ET.fromstring(svg)
    for element in root.iter():
        assert element.tag.startswith(SVG), element.tag
        tag = element.tag[len(SVG):]
        assert tag in ALLOWED, tag
        assert set(element.attrib) <= ALLOWED[tag], (tag, element.attrib)
        for name, value in element.attrib.items():
            assert re.fullmatch(VALUES.get(name, r"-?\d+"), value), (tag, name, value)
    return root


def fills(svg):
    """{place: fill} of the stickers in a picture."""
    return {e.get("data-sticker"): e.get("fill") for e in parsed(svg).iter() if e.get("data-sticker")}


def expected_fills(cube, view, kept=None):
    colours = toolkit.to_colors(cube)
    return {p: HEX[colours[i]] if kept is None or p in kept or p[1] == "4" else GREY
            for i, p in enumerate(PLACES) if p in SHOWN[view]}


def test_every_sticker_reads_back_as_the_cubes_colour():
    for seed in range(1000):
        cube = toolkit.random_cube(seed)
        for view in SHOWN:
            assert fills(toolkit.svg(cube, view=view)) == expected_fills(cube, view), (seed, view)
    # A rotated cube is drawn as it is held.
    rotated = zelmo.Cube().X().Y()
    assert fills(toolkit.svg(rotated, view="net")) == expected_fills(rotated, "net")


def test_size_is_the_larger_side_and_the_net_is_small():
    for view in SHOWN:
        for size in (1, 57, 200, 10_000):
            root = parsed(toolkit.svg(zelmo.Cube(), view=view, size=size))
            assert max(int(root.get("width")), int(root.get("height"))) == size
            assert min(int(root.get("width")), int(root.get("height"))) >= 1
    assert len(toolkit.svg(toolkit.random_cube(1), view="net").encode()) <= 8000


def places_kept_by(mask):
    """The places a mask keeps, read off the net, which shows all of them."""
    shown = fills(toolkit.svg(zelmo.Cube(), view="net", mask=mask))
    return {p for p, fill in shown.items() if fill != GREY}


@pytest.mark.parametrize("mask", ["cross", "f2l", "f2l_1", "f2l_2", "f2l_3", "f2l_4", "ll", "oll", "line",
                                  "corners", "edges", "1" * 9 + "0" * 45, ["U0", "R3", "B8"], ()])
def test_a_mask_greys_the_same_places_in_every_view(mask):
    kept = places_kept_by(mask)
    assert {p for p in PLACES if p[1] == "4"} <= kept  # centres always keep their colour
    for seed in range(20):
        cube = toolkit.random_cube(seed)
        for view in SHOWN:
            plain, masked = toolkit.svg(cube, view=view), toolkit.svg(cube, view=view, mask=mask)
            assert fills(masked) == expected_fills(cube, view, kept)
            # Nothing but the greyed fills changes.
            assert re.sub(r'fill="#[0-9a-f]{6}"', "", plain) == re.sub(r'fill="#[0-9a-f]{6}"', "", masked)


def test_masks_given_three_ways_agree():
    places = sorted(places_kept_by("f2l_3") - {p for p in PLACES if p[1] == "4"})
    bits = "".join("1" if p in places else "0" for p in PLACES)
    assert toolkit.svg(zelmo.Cube(), mask="f2l_3") == toolkit.svg(zelmo.Cube(), mask=bits) == \
        toolkit.svg(zelmo.Cube(), mask=places) == toolkit.svg(zelmo.Cube(), mask=set(places))
    assert places_kept_by("ll") | places_kept_by("f2l") == set(PLACES)


def test_arrows_join_the_places_they_name():
    for view, arrows in (("top", [("U0", "U2"), ("U2", "U8", "U6")]), ("cube", [("F0", "R2", "U4")]),
                         ("net", [("D8", "B0")])):
        root = parsed(toolkit.svg(zelmo.Cube(), view=view, arrows=arrows))
        groups = [g for g in root.iter(SVG + "g") if g.get("data-arrow")]
        assert [g.get("data-arrow").split() for g in groups] == [list(a) for a in arrows]
        for group, arrow in zip(groups, arrows):
            segments = 1 if len(arrow) == 2 else len(arrow)
            assert len(group.findall(SVG + "line")) == len(group.findall(SVG + "polygon")) == segments


def test_a_case_is_the_state_its_algorithm_solves():
    for cube in (zelmo.Cube(), toolkit.random_cube(5)):
        for algorithm in ("R U R' U'", "[F: R U R' U'] // sune", ""):
            for view in SHOWN:
                drawn = toolkit.svg(cube, view=view, case=algorithm)
                state = toolkit.apply(cube, toolkit.invert(algorithm))
                assert fills(drawn) == expected_fills(state, view)
                title = parsed(drawn).find(SVG + "title")
                assert (title.text if title is not None else "") == algorithm
                assert toolkit.apply(state, algorithm) == cube


def test_colours_by_sequence_or_by_face():
    cube = toolkit.random_cube(9)
    scheme = ["#000", "red", "#00FF00", "yellow", "#123456", "purple"]
    hexes = ["#000000", HEX["R"], "#00ff00", HEX["Y"], "#123456", "#800080"]
    by_letter = dict(zip("WRGYOB", hexes))
    colours = toolkit.to_colors(cube)
    want = {p: by_letter[colours[i]] for i, p in enumerate(PLACES)}
    assert fills(toolkit.svg(cube, view="net", colors=scheme)) == want
    assert fills(toolkit.svg(cube, view="net", colors=dict(zip("URFDLB", scheme)))) == want
    partial = fills(toolkit.svg(cube, view="net", colors={"F": "pink"}))
    assert partial == {p: "#ff69b4" if c == "G" else HEX[c] for p, c in zip(PLACES, colours)}
    assert GREY in fills(toolkit.svg(cube, colors=scheme, mask="oll")).values()


BAD = [
    ({"size": 0}, ValueError, "svg: size must be from 1 to 10000 pixels, not 0"),
    ({"size": -5}, ValueError, "not -5"),
    ({"size": 10_001}, ValueError, "not 10001"),
    ({"size": 2**80}, ValueError, "size must be from 1 to 10000"),
    ({"size": 1.5}, TypeError, "svg: size must be an int, not float"),
    ({"size": True}, TypeError, "not bool"),
    ({"view": "Net"}, ValueError, "svg: view must be net, cube or top, not 'Net'"),
    ({"view": None}, TypeError, "svg: view must be str"),
    ({"mask": "f2l_5"}, ValueError, "svg: mask must be a stage (cross, f2l, f2l_1"),
    ({"mask": "1" * 53}, ValueError, "or 54 characters 1 and 0"),
    ({"mask": ""}, ValueError, "or 54 characters 1 and 0, not ''"),
    ({"mask": ["U0", "U9"]}, ValueError, "svg: mask: 'U9' is no sticker place"),
    ({"mask": [0]}, TypeError, "svg: mask must name sticker places as str, not int"),
    ({"mask": b"oll"}, TypeError, "svg: mask must be"),
    ({"mask": 5}, TypeError, "svg: mask must be"),
    ({"arrows": [("U0",)]}, ValueError, "svg: arrows: arrow 1 has 1 places, not two or more"),
    ({"arrows": [("U0", "U2"), ("U0", "U0")]}, ValueError, "svg: arrows: arrow 2 names U0 twice"),
    ({"arrows": [("U0", "U2"), ()]}, ValueError, "svg: arrows: arrow 2 has 0 places"),
    ({"arrows": [("U0", "X1")]}, ValueError, "svg: arrows: 'X1' is no sticker place"),
    ({"arrows": [("U0", "D4")]}, ValueError, "svg: arrows: arrow 1: D4 is not shown in the cube view"),
    ({"arrows": [("U0", "F4")], "view": "top"}, ValueError, "F4 is not shown in the top view"),
    ({"arrows": ["U0U2"]}, TypeError, "svg: each arrow must be a sequence of places"),
    ({"arrows": "U0"}, TypeError, "svg: arrows must be a sequence"),
    ({"arrows": [("U0", 2)]}, TypeError, "not int"),
    ({"colors": ["red"] * 5}, ValueError, "svg: colors must be six colours (U R F D L B), not 5"),
    ({"colors": ["red"] * 5 + ["#12"]}, ValueError, "svg: colors: colour must be #rgb, #rrggbb or a name"),
    ({"colors": ["red"] * 5 + ['"/><script>']}, ValueError, "not '&quot;/&gt;&lt;script&gt;'"),
    ({"colors": {"X": "red"}}, ValueError, "svg: colors: 'X' is no face letter"),
    ({"colors": {"UR": "red"}}, ValueError, "'UR' is no face letter"),
    ({"colors": {1: "red"}}, ValueError, "1 is no face letter"),
    ({"colors": {"U": 5}}, TypeError, "svg: colors must be str"),
    ({"colors": "red"}, TypeError, "svg: colors must be six colours"),
    ({"case": "R Q"}, ValueError, "svg: case: column 3: unexpected 'Q'"),
    ({"case": "R\udc80"}, ValueError, "svg: "),
    ({"case": ["R"]}, TypeError, "svg: case must be str or None"),
]


@pytest.mark.parametrize("options,error,words", BAD, ids=[str(options) for options, _, _ in BAD])
def test_bad_arguments_are_refused_naming_their_parameter(options, error, words):
    for function in (toolkit.svg, toolkit.png, toolkit.image):
        with pytest.raises(error) as raised:
            function(zelmo.Cube(), **options)
        assert str(raised.value).startswith(function.__name__ + ": ")
        assert words.replace("svg: ", function.__name__ + ": ") in str(raised.value)
    with pytest.raises(TypeError):
        toolkit.svg("UUU")


def test_the_callers_text_is_shown_as_text():
    case = "R U // <script>alert(\"x\" & 'y')</script> \x01 \ufffe"
    root = parsed(toolkit.svg(zelmo.Cube(), case=case))
    assert root.find(SVG + "title").text == case.replace("\x01", "\ufffd").replace("\ufffe", "\ufffd")


def pixel_checks(svg, png_bytes):
    """Each sticker's centre pixel of the PNG against its fill."""
    from PIL import Image
    root = parsed(svg)
    picture = Image.open(io.BytesIO(png_bytes)).convert("RGB")
    assert picture.size == (int(root.get("width")), int(root.get("height")))
    for place, fill, x, y in sticker_centres(svg):
        want = tuple(int(fill[i:i + 2], 16) for i in (1, 3, 5))
        got = picture.getpixel((int(x), int(y)))
        assert max(abs(a - b) for a, b in zip(got, want)) <= 2, (place, got, want)


def test_png_pixels_are_the_svgs_colours():
    for seed, view, mask in ((1, "cube", None), (2, "net", "f2l"), (3, "top", "oll")):
        cube = toolkit.random_cube(seed)
        data = toolkit.png(cube, view=view, size=240, mask=mask)
        assert data.startswith(b"\x89PNG\r\n\x1a\n")
        pixel_checks(toolkit.svg(cube, view=view, size=240, mask=mask), data)


def test_notebook_images_and_png_without_the_extra(monkeypatch):
    picture = toolkit.image(toolkit.random_cube(4), view="top", mask="oll")
    assert picture._repr_svg_() == picture.svg == toolkit.svg(toolkit.random_cube(4), view="top", mask="oll")
    assert picture._repr_png_() == toolkit.png(toolkit.random_cube(4), view="top", mask="oll")
    monkeypatch.setitem(sys.modules, "resvg_py", None)  # as if not installed
    with pytest.raises(ImportError, match=re.escape("png needs the rasteriser of the extra zelmo[images]")):
        toolkit.png(zelmo.Cube())
    assert picture._repr_png_() is None
    assert picture._repr_svg_() == picture.svg


def player_page(*arguments, **options):
    page = toolkit.html_player(*arguments, **options)
    return page, ET.fromstring(page.split("\n", 1)[1])  # without the doctype


def test_the_player_holds_every_step():
    cube = toolkit.random_cube(11)
    moves = toolkit.solve(cube)
    page, root = player_page(cube, moves, view="net", size=280)
    assert root.tag == XHTML + "html"
    labels = [b.get("aria-label") for b in root.iter(XHTML + "button")]
    assert labels == ["first", "back", "forward", "last"]
    slider = root.find(f".//{XHTML}input")
    assert (slider.get("type"), slider.get("min"), slider.get("max")) == ("range", "0", str(len(moves)))
    assert [li.text for li in root.iter(XHTML + "li")] == moves
    assert not [li for li in root.iter(XHTML + "li") if li.get("aria-current")]
    svg = root.find(f".//{SVG}svg")
    assert fills(ET.tostring(svg, encoding="unicode")) == expected_fills(cube, "net")
    assert int(svg.get("width")) == 280
    # One string of palette digits per step, the last the solved cube.
    states = re.findall(r'^"([0-6]{54})"', page, re.M)
    assert len(states) == len(moves) + 1
    assert states[-1] == "".join(str("URFDLB".index(p[0])) for p in PLACES)
    assert len(page.encode()) <= 100_000


def test_the_player_fetches_nothing_and_escapes_the_callers_text():
    title = "<script>alert('&')</script>\"T\""
    algorithm = "R U // <script>x = \"a\" & 'b'</script>"
    page, root = player_page(zelmo.Cube(), algorithm, title=title)
    assert re.findall(r"\w+://[^\"]*", page) == ["http://www.w3.org/1999/xhtml", "http://www.w3.org/2000/svg"]
    assert not re.search(r"\b(src|href|action)\s*=|url\(|@import|fetch\(|XMLHttpRequest|import\(", page)
    assert [s.text.count("<") for s in root.iter(XHTML + "script")] == [0]
    assert root.find(f"{XHTML}head/{XHTML}title").text == title == root.find(f".//{XHTML}h1").text
    assert algorithm in [p.text for p in root.iter(XHTML + "p")]
    assert [li.text for li in root.iter(XHTML + "li")] == ["R", "U"]
    _, untitled = player_page(zelmo.Cube(), ["R", "U2"])
    assert untitled.find(f"{XHTML}head/{XHTML}title").text == "R U2"


@pytest.mark.parametrize("arguments,options,error,words", [
    (("R Q",), {}, ValueError, "html_player: column 3: unexpected 'Q'"),
    ((["R", "R3"],), {}, ValueError, "html_player: invalid move name 'R3' at index 1"),
    ((5,), {}, TypeError, "html_player() argument 'moves' must be algorithm text"),
    (("R",), {"view": "side"}, ValueError, "html_player: view must be net, cube or top"),
    (("R",), {"size": 0}, ValueError, "html_player: size must be from 1 to 10000 pixels, not 0"),
    (("R",), {"size": "3"}, TypeError, "html_player: size must be an int"),
    (("R",), {"title": 5}, TypeError, "html_player: title must be str or None"),
])
def test_the_player_refuses_bad_arguments(arguments, options, error, words):
    with pytest.raises(error, match=re.escape(words)):
        toolkit.html_player(zelmo.Cube(), *arguments, **options)
