// html_player: one page, the cube drawn once by to_svg and its stickers'
// fills set again by a short script for each step, from one string of
// palette indices per step. The script holds no text of the caller's and
// no '<' or '&', so the page is well-formed XHTML as well as HTML.

#include <stdexcept>

#include "image.h"
#include "image_layout.h"
#include "markup.h"
#include "notation.h"
#include "states.h"

namespace zelmo {
namespace {

using detail::append_color;
using detail::append_escaped;

constexpr std::string_view kStyle =
    "body{font-family:system-ui,sans-serif;margin:1.5em;color:#222}"
    "h1{font-size:1.4em}"
    ".algorithm{font-family:ui-monospace,monospace}"
    ".controls{display:flex;gap:.4em;align-items:center;margin:.6em 0}"
    ".controls button{font-size:1.1em;min-width:2.4em}"
    ".moves{display:flex;flex-wrap:wrap;gap:.3em;list-style:none;padding:0;font-family:ui-monospace,monospace}"
    ".moves li{padding:.1em .4em;border:1px solid #bbb;border-radius:.3em;cursor:pointer}"
    ".moves li[aria-current]{background:#222;color:#fff}";

constexpr std::string_view kScript = R"((function () {
  "use strict";
  var faces = "URFDLB";
  var stickers = document.querySelectorAll("[data-sticker]");
  var items = document.querySelectorAll(".moves li");
  var slider = document.querySelector(".controls input");
  var counter = document.querySelector(".controls output");
  var last = states.length - 1;
  var step = 0;
  function show(target) {
    step = Math.max(0, Math.min(last, target));
    var state = states[step];
    stickers.forEach(function (sticker) {
      var name = sticker.getAttribute("data-sticker");
      var place = 9 * faces.indexOf(name.charAt(0)) + Number(name.charAt(1));
      sticker.setAttribute("fill", fills[Number(state.charAt(place))]);
    });
    items.forEach(function (item, i) {
      if (i === step - 1) item.setAttribute("aria-current", "step");
      else item.removeAttribute("aria-current");
    });
    slider.value = String(step);
    counter.textContent = step + " / " + last;
  }
  function on(label, target) {
    document.querySelector('button[aria-label="' + label + '"]').addEventListener("click", function () {
      show(target());
    });
  }
  on("first", function () { return 0; });
  on("back", function () { return step - 1; });
  on("forward", function () { return step + 1; });
  on("last", function () { return last; });
  slider.addEventListener("input", function () { show(Number(slider.value)); });
  items.forEach(function (item, i) {
    item.addEventListener("click", function () { show(i + 1); });
  });
  document.addEventListener("keydown", function (event) {
    if (event.key === "ArrowLeft") show(step - 1);
    else if (event.key === "ArrowRight") show(step + 1);
    else return;
    event.preventDefault();
  });
}());
)";

// The palette index of each place, one digit each, in facelet order.
std::string state_digits(Cube const& cube) {
  std::string digits = to_colors(cube);
  for (char& letter : digits) letter = static_cast<char>('0' + detail::palette_index(letter));
  return digits;
}

void append_button(std::string& out, std::string_view label, std::string_view glyph) {
  out += "<button type=\"button\" aria-label=\"";
  out += label;
  out += "\">";
  out += glyph;
  out += "</button>";
}

std::string page(Cube const& cube, std::vector<std::string> const& moves, std::string_view algorithm,
                 PlayerOptions const& options) {
  ImageOptions picture;
  picture.view = options.view;
  picture.size = options.size;
  std::string const svg = to_svg(cube, picture);
  std::string_view const title = !options.title.empty() ? options.title : !algorithm.empty() ? algorithm : "zelmo";
  std::string const step_count = std::to_string(moves.size());

  std::string out;
  out.reserve(svg.size() + 4096 + 80 * moves.size());
  out += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head><meta charset=\"utf-8\"/>"
         "<meta name=\"viewport\" content=\"width=device-width\"/><title>";
  append_escaped(out, title);
  out += "</title><style>";
  out += kStyle;
  out += "</style></head>\n<body><h1>";
  append_escaped(out, title);
  out += "</h1><p class=\"algorithm\">";
  append_escaped(out, algorithm);
  out += "</p>\n<div class=\"cube\">";
  out += svg;
  out += "</div>\n<div class=\"controls\">";
  append_button(out, "first", "|\u25c0");
  append_button(out, "back", "\u25c0");
  out += "<input type=\"range\" min=\"0\" max=\"" + step_count + "\" value=\"0\" aria-label=\"step\"/>";
  append_button(out, "forward", "\u25b6");
  append_button(out, "last", "\u25b6|");
  out += "<output>0 / " + step_count + "</output></div>\n<ol class=\"moves\">";
  for (std::string const& move : moves) {
    out += "<li>";
    append_escaped(out, move);
    out += "</li>";
  }
  out += "</ol>\n<script>\nvar fills = [";
  for (uint32_t rgb : kStandardColors) {
    out += '"';
    append_color(out, rgb);
    out += "\", ";
  }
  out += '"';
  append_color(out, kMaskedColor);
  out += "\"];\nvar states = [\n\"" + state_digits(cube) + '"';
  Cube state = cube;
  for (std::string const& move : moves) {
    state = state.apply_moves({move});
    out += ",\n\"" + state_digits(state) + '"';
  }
  out += "];\n";
  out += kScript;
  out += "</script></body></html>\n";
  return out;
}

}  // namespace

std::string html_player(Cube const& cube, std::string_view algorithm, PlayerOptions const& options) {
  return page(cube, parse(algorithm), algorithm, options);
}

std::string html_player(Cube const& cube, std::vector<std::string> const& moves, PlayerOptions const& options) {
  // to_text checks every name before anything is drawn.
  std::string const text = to_text(moves);
  return page(cube, moves, text, options);
}

}  // namespace zelmo
