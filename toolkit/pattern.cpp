#include "pattern.h"

#include <algorithm>
#include <stdexcept>

#include "cubies.h"
#include "patterns/pieces.h"
#include "solver/pieces.h"
#include "states.h"

namespace zelmo {
namespace {

using Stickers = Pattern::Stickers;

constexpr uint8_t kAny = 63;
constexpr std::string_view kFaceLetters = "URFDLB";
// The letters of the sets other than single faces, and their faces.
constexpr std::string_view kSetLetters = "?urfmes";
constexpr std::array<uint8_t, 7> kSetMasks{kAny, 0b001001, 0b010010, 0b100100, 0b101101, 0b110110, 0b011011};
constexpr std::string_view kAlphabet = "U R F D L B ? u r f m e s";

constexpr uint8_t face_bit(int face) { return static_cast<uint8_t>(1u << face); }

// The set that admits everything but the faces of an axis (0 U/D, 1 R/L,
// 2 F/B): e, m, s.
constexpr uint8_t off_axis(int axis) { return static_cast<uint8_t>(kAny & ~(face_bit(axis) | face_bit(axis + 3))); }

std::optional<uint8_t> mask_of(char c) {
  if (auto f = kFaceLetters.find(c); f != std::string_view::npos) return face_bit(static_cast<int>(f));
  if (auto s = kSetLetters.find(c); s != std::string_view::npos) return kSetMasks[s];
  return std::nullopt;
}

char letter_of(uint8_t mask) {
  for (int f = 0; f < 6; ++f) {
    if (mask == face_bit(f)) return kFaceLetters[f];
  }
  for (std::size_t s = 0; s < kSetMasks.size(); ++s) {
    if (mask == kSetMasks[s]) return kSetLetters[s];
  }
  throw std::logic_error("a sticker set no letter names");
}

std::string place_name(int place) { return std::string(1, kFaceLetters[place / 9]) + std::to_string(place % 9); }

// ----- Named patterns, built from the pieces they ask for ---------------

Stickers anything() {
  Stickers s;
  s.fill(kAny);
  for (int face = 0; face < 6; ++face) s[face * 9 + 4] = face_bit(face);
  return s;
}

void solve_pieces(Stickers& s, bool edges, std::initializer_list<int> places) {
  for (int place : places) {
    for (int j = 0; j < (edges ? 2 : 3); ++j) {
      s[patterns::sticker_place(edges, place, j)] = face_bit(patterns::sticker_face(edges, place, j));
    }
  }
}

// `base` with these pieces of a kind asked to be solved too.
Stickers with_solved(Stickers s, bool edges, std::initializer_list<int> places) {
  solve_pieces(s, edges, places);
  return s;
}

Stickers cross() { return with_solved(anything(), true, {4, 5, 6, 7}); }
Stickers first_layer() { return with_solved(cross(), false, {4, 5, 6, 7}); }
Stickers f2l() { return with_solved(first_layer(), true, {8, 9, 10, 11}); }

// Pair k (1..4): D corner 3 + k with the middle edge 7 + k above it.
Stickers pair(int k) { return with_solved(with_solved(cross(), false, {3 + k}), true, {7 + k}); }

Stickers oll() {
  Stickers s = f2l();
  for (int i = 0; i < 9; ++i) s[i] = face_bit(kU);
  return s;
}

// Edge orientation for an axis: the edge's reference sticker (pieces.h)
// shows no colour of the third axis, and the other sticker none of the
// axis the reference is first taken from.
Stickers edge_orientation(int convention) {
  constexpr std::array<std::array<int, 2>, 3> kAxes{{{1, 0}, {2, 0}, {1, 2}}};  // (third axis, first axis)
  Stickers s = anything();
  for (int place = 0; place < 12; ++place) {
    int const ref = patterns::reference_sticker(true, place, convention);
    s[patterns::sticker_place(true, place, ref)] = off_axis(kAxes[convention][0]);
    s[patterns::sticker_place(true, place, 1 - ref)] = off_axis(kAxes[convention][1]);
  }
  return s;
}

Stickers domino() {
  Stickers s = anything();
  for (int i = 0; i < 9; ++i) s[kU * 9 + i] = s[kD * 9 + i] = kSetMasks[1];
  for (int place = 8; place < 12; ++place) {
    s[patterns::sticker_place(true, place, 0)] = kSetMasks[3];  // F or B
    s[patterns::sticker_place(true, place, 1)] = kSetMasks[2];  // R or L
  }
  return s;
}

Stickers all_of(bool edges) {
  return edges ? with_solved(anything(), true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
               : with_solved(anything(), false, {0, 1, 2, 3, 4, 5, 6, 7});
}

struct Named {
  std::string name;
  std::vector<Stickers> alternatives;
};

std::vector<Named> const& named_patterns() {
  static std::vector<Named> const list = [] {
    Stickers const solved = all_of(true);
    return std::vector<Named>{
        {"solved", {with_solved(solved, false, {0, 1, 2, 3, 4, 5, 6, 7})}},
        {"cross", {cross()}},
        {"first_layer", {first_layer()}},
        {"f2l_1", {pair(1)}},
        {"f2l_2", {pair(2)}},
        {"f2l_3", {pair(3)}},
        {"f2l_4", {pair(4)}},
        {"xcross", {pair(1), pair(2), pair(3), pair(4)}},
        {"f2l", {f2l()}},
        {"ll", {f2l()}},
        {"oll", {oll()}},
        {"eo", {edge_orientation(0)}},
        {"eo_rl", {edge_orientation(1)}},
        {"eo_ud", {edge_orientation(2)}},
        {"dr", {domino()}},
        {"corners", {all_of(false)}},
        {"edges", {solved}},
    };
  }();
  return list;
}

std::string joined_names() {
  std::string text;
  for (std::string const& name : Pattern::names()) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The length in bytes of the UTF-8 character that starts with `lead`.
std::size_t character_bytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

Stickers parse_alternative(std::string_view text, std::size_t& column) {
  Stickers s{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t const bytes = std::min(character_bytes(static_cast<unsigned char>(text[i])), text.size() - i);
    std::optional<uint8_t> const mask = bytes == 1 ? mask_of(text[i]) : std::nullopt;
    if (!mask) {
      throw std::invalid_argument("column " + std::to_string(column) + ": '" + std::string(text.substr(i, bytes)) +
                                  "' is no pattern letter (" + std::string(kAlphabet) + ")");
    }
    if (count < 54) s[count] = *mask;
    ++count, ++column, i += bytes;
  }
  if (count != 54) {
    throw std::invalid_argument("a pattern of " + std::to_string(count) + " characters: 54 are needed");
  }
  for (int face = 0; face < 6; ++face) {
    if (!(s[face * 9 + 4] & face_bit(face))) {
      throw std::invalid_argument("centre " + place_name(face * 9 + 4) + " must admit " + kFaceLetters[face]);
    }
  }
  return s;
}

// Adds an alternative unless it is there already; more than
// kMostAlternatives is an error, before a search could build tables for
// each.
void add_alternative(std::vector<Stickers>& alternatives, Stickers const& s) {
  if (std::find(alternatives.begin(), alternatives.end(), s) != alternatives.end()) return;
  if (alternatives.size() == kMostAlternatives) {
    throw std::invalid_argument("a pattern of more than " + std::to_string(kMostAlternatives) + " alternatives");
  }
  alternatives.push_back(s);
}

bool looks_like_name(std::string_view text) {
  return !text.empty() && text.size() != 54 && text.find('|') == std::string_view::npos &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool matches_as_held(std::string const& facelets, std::vector<Stickers> const& alternatives) {
  return std::any_of(alternatives.begin(), alternatives.end(), [&](Stickers const& s) {
    for (int i = 0; i < 54; ++i) {
      std::size_t const face = kFaceLetters.find(facelets[i]);
      uint8_t const shown = face == std::string_view::npos ? 0 : face_bit(static_cast<int>(face));
      if (!(s[i] & shown) && s[i] != kAny) return false;
    }
    return true;
  });
}

}  // namespace

Pattern Pattern::parse(std::string_view text) {
  if (looks_like_name(text)) return named(text);
  std::vector<Stickers> alternatives;
  std::size_t column = 1;
  std::size_t start = 0;
  while (true) {
    std::size_t const bar = text.find('|', start);
    Stickers const s = parse_alternative(text.substr(start, bar - start), column);
    add_alternative(alternatives, s);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
    ++column;
  }
  return Pattern(std::move(alternatives));
}

Pattern Pattern::named(std::string_view name) {
  for (Named const& n : named_patterns()) {
    if (n.name == name) return Pattern(n.alternatives);
  }
  throw std::invalid_argument("unknown pattern '" + std::string(name) + "': the names are " + joined_names());
}

std::vector<std::string> const& Pattern::names() {
  static std::vector<std::string> const list = [] {
    std::vector<std::string> names;
    for (Named const& n : named_patterns()) names.push_back(n.name);
    return names;
  }();
  return list;
}

Pattern Pattern::of(Cube const& cube) {
  std::string const facelets = to_facelets(cube);
  if (facelets.find('?') != std::string::npos) {
    throw std::invalid_argument("the cube has stickers of a colour no centre carries");
  }
  return parse(facelets);
}

std::string Pattern::to_string() const {
  std::string text;
  for (Stickers const& s : alternatives_) {
    if (!text.empty()) text += '|';
    for (uint8_t mask : s) text += letter_of(mask);
  }
  return text;
}

Pattern operator&(Pattern const& a, Pattern const& b) {
  std::vector<Stickers> both;
  for (Stickers const& x : a.alternatives_) {
    for (Stickers const& y : b.alternatives_) {
      Stickers s;
      for (int i = 0; i < 54; ++i) {
        s[i] = x[i] & y[i];
        if (!s[i]) throw std::invalid_argument("the patterns leave sticker " + place_name(i) + " no colour");
      }
      add_alternative(both, s);
    }
  }
  return Pattern(std::move(both));
}

bool matches(Cube const& cube, Pattern const& pattern, bool any_orientation) {
  if (!any_orientation) return matches_as_held(to_facelets(cube), pattern.alternatives());
  for (std::vector<int> const& holding : patterns::holdings()) {
    Cube held = cube;
    for (int move : holding) held = held.apply_moves({patterns::turns()[move].name});
    if (matches_as_held(to_facelets(held), pattern.alternatives())) return true;
  }
  return false;
}

Cube compose(Cube const& a, Cube const& b) {
  Cubies const first = cubies_of(a);
  Cubies const then = cubies_of(b);
  if (!solver::is_reachable(first) || !solver::is_reachable(then)) {
    throw std::invalid_argument("compose: a cube no moves reach");
  }
  return cube_of(solver::compose(first, then));
}

Cube inverse(Cube const& cube) {
  Cubies const pieces = cubies_of(cube);
  if (!solver::is_reachable(pieces)) throw std::invalid_argument("inverse: a cube no moves reach");
  return cube_of(solver::inverse(pieces));
}

}  // namespace zelmo
