/* Pictures: svg, png, image (for notebooks) and html_player.
 *
 * The Python functions check the types and shapes of their arguments and
 * turn places into indices; the C++ functions check the values (a view, a
 * mask, a colour, an arrow's places against the view, a case's text) and
 * draw. ValueErrors name the function and the parameter. PNG is rendered
 * from the SVG by the rasteriser of the extra zelmo[images] (resvg, through
 * the resvg-py package), imported on first use.
 */

%{
#include <cstdio>
#include <sstream>

#include "image.h"

namespace zelmo::image_binding {

// Arrows as "0 2;2 8 0;": the places of each arrow, each arrow ended by
// ';' (so that an arrow of no places is one too). The Python side has made
// them of valid indices.
inline std::vector<std::vector<int>> arrows_of(std::string_view text) {
  std::vector<std::vector<int>> arrows;
  std::istringstream stream{std::string(text)};
  std::string arrow;
  while (std::getline(stream, arrow, ';')) {
    std::istringstream places(arrow);
    arrows.emplace_back();
    for (int place; places >> place;) arrows.back().push_back(place);
  }
  return arrows;
}

// Six colours apart by spaces, each as parse_color reads it; empty for the
// standard ones.
inline Palette palette_of(std::string_view text) {
  Palette palette = kStandardColors;
  if (text.empty()) return palette;
  std::istringstream stream{std::string(text)};
  std::string colour;
  for (uint32_t& rgb : palette) {
    if (!(stream >> colour)) throw std::invalid_argument("colors: six colours are needed");
    rgb = parse_color(colour);
  }
  return palette;
}

inline std::string svg(Cube const &cube, std::string_view view, int size, std::string_view mask,
                       std::string_view arrows, std::string_view colors, std::string_view case_text) {
  ImageOptions options;
  options.view = parse_view(view);
  options.size = size;
  options.kept = parse_mask(mask);
  options.arrows = arrows_of(arrows);
  options.colors = palette_of(colors);
  options.case_algorithm = std::string(case_text);
  return to_svg(cube, options);
}

inline std::string normal_color(std::string_view text) {
  uint32_t const rgb = parse_color(text);
  char digits[8];
  std::snprintf(digits, sizeof digits, "#%06x", static_cast<unsigned>(rgb));
  return digits;
}

inline std::string html_player(Cube const &cube, zelmo::toolkit_binding::Moves const &moves, std::string_view view,
                               std::string_view title, int size) {
  PlayerOptions options;
  options.view = parse_view(view);
  options.size = size;
  options.title = std::string(title);
  Cube const copy = cube;
  std::string page;
  zelmo::toolkit_binding::without_lock([&] {
    page = zelmo::toolkit_binding::on_moves(
        moves, [&](auto const &given) { return zelmo::html_player(copy, given, options); });
  });
  return page;
}

}  // namespace zelmo::image_binding
%}

%rename(_svg) zelmo::image_binding::svg;
%rename(_color) zelmo::image_binding::normal_color;
%rename(_html_player) zelmo::image_binding::html_player;

namespace zelmo::image_binding {
std::string svg(Cube const &cube, std::string_view view, int size, std::string_view mask,
                std::string_view arrows, std::string_view colors, std::string_view case_text);
std::string normal_color(std::string_view text);
std::string html_player(Cube const &cube, zelmo::toolkit_binding::Moves const &moves, std::string_view view,
                        std::string_view title, int size);
}

%pythoncode %{
_FACES = "URFDLB"
# Facelet names to places: U0 is 0 ... B8 is 53.
_PLACES = {face + str(index): 9 * number + index for number, face in enumerate(_FACES) for index in range(9)}
_FACE_LETTERS = tuple(_FACES)


def _place(function, parameter, name):
    if not isinstance(name, str):
        raise TypeError(f"{function}: {parameter} must name sticker places as str, not {type(name).__name__}")
    try:
        return _PLACES[name]
    except KeyError:
        raise ValueError(f"{function}: {parameter}: {name!r} is no sticker place (U0 to U8, R0 ... B8)") from None


def _check_text(function, parameter, value, optional=False):
    if optional and value is None:
        return ""
    if not isinstance(value, str):
        kind = "str or None" if optional else "str"
        raise TypeError(f"{function}: {parameter} must be {kind}, not {type(value).__name__}")
    return value


def _check_size(function, size):
    if isinstance(size, bool) or not isinstance(size, int):
        raise TypeError(f"{function}: size must be an int, not {type(size).__name__}")
    if not 1 <= size <= 10_000:
        raise ValueError(f"{function}: size must be from 1 to 10000 pixels, not {size}")
    return size


_EVERY_PLACE = "1" * 54


def _mask_text(function, mask):
    """A stage's name or 54 bits, as the C++ reads them."""
    if mask is None:
        return _EVERY_PLACE
    if isinstance(mask, str):
        return mask
    if isinstance(mask, (bytes, bytearray)) or not hasattr(mask, "__iter__"):
        raise TypeError(f"{function}: mask must be a stage's name, 54 characters 1 and 0, or places to keep, "
                        f"not {type(mask).__name__}")
    kept = ["0"] * 54
    for name in mask:
        kept[_place(function, "mask", name)] = "1"
    return "".join(kept)


def _arrows_text(function, arrows):
    if isinstance(arrows, (str, bytes)) or not hasattr(arrows, "__iter__"):
        raise TypeError(f"{function}: arrows must be a sequence of sequences of places, not {type(arrows).__name__}")
    text = []
    for arrow in arrows:
        if isinstance(arrow, (str, bytes)) or not hasattr(arrow, "__iter__"):
            raise TypeError(f"{function}: each arrow must be a sequence of places, such as ('U0', 'U2'), "
                            f"not {type(arrow).__name__}")
        text.append(" ".join(str(_place(function, "arrows", name)) for name in arrow) + ";")
    return "".join(text)


def _colors_text(function, colors):
    if colors is None:
        return ""
    if isinstance(colors, dict):
        unknown = [face for face in colors if face not in _FACE_LETTERS]
        if unknown:
            raise ValueError(f"{function}: colors: {unknown[0]!r} is no face letter (U R F D L B)")
        given = [colors.get(face, default) for face, default in zip(_FACES, _STANDARD_COLORS)]
    elif isinstance(colors, (str, bytes)) or not hasattr(colors, "__len__"):
        raise TypeError(f"{function}: colors must be six colours in U R F D L B order or a dict by face letter, "
                        f"not {type(colors).__name__}")
    else:
        given = list(colors)
        if len(given) != 6:
            raise ValueError(f"{function}: colors must be six colours (U R F D L B), not {len(given)}")
    for colour in given:
        if not isinstance(colour, str):
            raise TypeError(f"{function}: colors must be str, such as '#ff0000' or 'red', not {type(colour).__name__}")
    try:
        return " ".join(_color(colour) for colour in given)
    except ValueError as error:
        raise ValueError(f"{function}: colors: {error}") from None


_STANDARD_COLORS = ("#ffffff", "#b71234", "#009b48", "#ffd500", "#ff5800", "#0046ad")


def _drawn(function, cube, view, size, mask, arrows, colors, case):
    arguments = (cube, _check_text(function, "view", view), _check_size(function, size), _mask_text(function, mask),
                 _arrows_text(function, arrows), _colors_text(function, colors),
                 _check_text(function, "case", case, optional=True))
    try:
        return _svg(*arguments)
    except ValueError as error:
        raise ValueError(f"{function}: {error}") from None
    except TypeError as error:
        raise TypeError(f"{function}: {error}") from None


def svg(cube, view="cube", size=200, mask=None, arrows=(), colors=None, case=None):
    """The picture of a cube as SVG text (str).

    view: "cube" (U, F and R from above front right), "net" (the unfolded
    cross of the text net) or "top" (the U face with the top row of each side
    face, as last-layer cases are drawn). size: the larger of width and
    height in pixels, 1 to 10000. mask: a stage that greys out what it does
    not care about ("cross", "f2l", "f2l_1" ... "f2l_4", "ll", "oll", "line",
    "corners", "edges"), 54 characters 1 (keep) and 0 in facelet order, or
    the places to keep ("U0" ... "B8"); centres keep their colour. arrows:
    sequences of places, such as [("U0", "U2"), ("U2", "U8", "U0")], each
    drawn from place to place (a cycle when more than two), every place shown
    by the view. colors: six colours in U R F D L B order, or a dict by face
    letter, each "#rgb", "#rrggbb" or a name (white, yellow, green, blue,
    red, orange, grey, gray, black, pink, purple). case: algorithm text; the
    picture is then of the state it solves (its inverse applied to cube),
    with the text as its title.

    Every sticker is an element with data-sticker="U0" ... and its colour as
    fill. TypeError for an argument of the wrong type, ValueError naming the
    parameter for a bad value.
    """
    return _drawn("svg", cube, view, size, mask, arrows, colors, case)


def _rasterised(function, text):
    try:
        import resvg_py
    except ImportError:
        raise ImportError(f"{function} needs the rasteriser of the extra zelmo[images]: "
                          "pip install 'zelmo[images]'") from None
    return bytes(resvg_py.svg_to_bytes(svg_string=text, skip_system_fonts=True))


def png(cube, view="cube", size=200, mask=None, arrows=(), colors=None, case=None):
    """The picture svg draws, as PNG bytes of the same width and height.

    cube, view, size, mask, arrows, colors and case are those of svg, with
    its errors (TypeError, ValueError). ImportError, naming the extra zelmo[images], when its
    rasteriser (resvg, through the package resvg-py) is not installed.
    """
    return _rasterised("png", _drawn("png", cube, view, size, mask, arrows, colors, case))


class Image:
    """A picture of a cube that a notebook shows: the SVG, and a PNG when the
    extra zelmo[images] is installed. Made by image(); its text is .svg."""

    __slots__ = ("svg",)

    def __init__(self, svg):
        self.svg = svg

    def _repr_svg_(self):
        return self.svg

    def _repr_png_(self):
        try:
            return _rasterised("image", self.svg)
        except ImportError:
            return None  # a notebook then shows the SVG alone

    def __repr__(self):
        return f"<zelmo_toolkit.Image: {len(self.svg)} characters of SVG>"


def image(cube, view="cube", size=200, mask=None, arrows=(), colors=None, case=None):
    """An Image of the cube, which a Jupyter cell shows as a picture: its
    _repr_svg_ gives the SVG, its _repr_png_ the PNG (None without the extra
    zelmo[images], and the notebook shows the SVG).

    cube, view, size, mask, arrows, colors and case are those of svg, with
    its errors: TypeError for a wrong type, ValueError naming the parameter
    for a bad value.
    """
    return Image(_drawn("image", cube, view, size, mask, arrows, colors, case))


def html_player(cube, moves, view="cube", title=None, size=300):
    """One self-contained HTML page (str) that plays the moves on cube: the
    state before them and after each, with buttons first, back, forward and
    last, a slider, the arrow keys and the move list, the current move
    marked aria-current="step". Nothing in it is fetched.

    moves: algorithm text (shown as written) or a sequence of move names.
    view: "cube", "net" or "top"; size: the picture's larger side in pixels,
    1 to 10000; title: the page's title (default: the algorithm). The
    caller's text is escaped. TypeError for an argument of the wrong type,
    ValueError naming the parameter for a bad value; the interpreter lock is
    released while the page is made.
    """
    arguments = (_check_text("html_player", "view", view), _check_text("html_player", "title", title, optional=True),
                 _check_size("html_player", size))
    try:
        return _html_player(cube, moves, *arguments)
    except ValueError as error:
        raise ValueError(f"html_player: {error}") from None
%}
