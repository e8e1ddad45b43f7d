// Helpers shared by the C++ tests: raw face words, the 54 moves by name
// (called directly, never through apply_moves), and reproducible scrambles.

#ifndef ZELMO_TESTS_CPP_TEST_SUPPORT_H_
#define ZELMO_TESTS_CPP_TEST_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cube.h"
#include "stickers.h"

namespace zelmo_test {

// Whether this build runs under a sanitizer (unoptimised, several times
// slower): tests that build large tables take smaller instances there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

// The six words exactly as stored, in storage order. operator== on Cube
// matches faces by centre colour; exact tests compare these instead.
struct Words {
  uint32_t u, f, l, r, b, d;

  friend bool operator==(Words const&, Words const&) = default;
  friend void PrintTo(Words const& w, std::ostream* os) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "{U %#09x F %#09x L %#09x R %#09x B %#09x D %#09x}", w.u,
                  w.f, w.l, w.r, w.b, w.d);
    *os << text;
  }
};

inline Words raw(Cube const& cube) {
  auto const& w = zelmo::detail::FaceAccess::words(cube);
  return {w[0], w[1], w[2], w[3], w[4], w[5]};
}

inline Cube from_raw(Words const& words) {
  Cube cube;
  zelmo::detail::FaceAccess::words(cube) = {words.u, words.f, words.l,
                                            words.r, words.b, words.d};
  return cube;
}

using Move = Cube (Cube::*)() const;

// One layer letter with its three turns. moving_stickers is how many of the
// 54 positions each of the three turns moves.
struct MoveFamily {
  char const* letter;
  Move quarter;
  Move prime;
  Move half;
  int moving_stickers;
};

inline constexpr int kFaceTurn = 20, kWideTurn = 32, kSlice = 12,
                     kRotation = 52;

// clang-format off
inline constexpr MoveFamily kFamilies[] = {
    {"U", &Cube::U, &Cube::U_prime, &Cube::U2, kFaceTurn},
    {"D", &Cube::D, &Cube::D_prime, &Cube::D2, kFaceTurn},
    {"L", &Cube::L, &Cube::L_prime, &Cube::L2, kFaceTurn},
    {"R", &Cube::R, &Cube::R_prime, &Cube::R2, kFaceTurn},
    {"F", &Cube::F, &Cube::F_prime, &Cube::F2, kFaceTurn},
    {"B", &Cube::B, &Cube::B_prime, &Cube::B2, kFaceTurn},
    {"u", &Cube::u, &Cube::u_prime, &Cube::u2, kWideTurn},
    {"d", &Cube::d, &Cube::d_prime, &Cube::d2, kWideTurn},
    {"l", &Cube::l, &Cube::l_prime, &Cube::l2, kWideTurn},
    {"r", &Cube::r, &Cube::r_prime, &Cube::r2, kWideTurn},
    {"f", &Cube::f, &Cube::f_prime, &Cube::f2, kWideTurn},
    {"b", &Cube::b, &Cube::b_prime, &Cube::b2, kWideTurn},
    {"M", &Cube::M, &Cube::M_prime, &Cube::M2, kSlice},
    {"E", &Cube::E, &Cube::E_prime, &Cube::E2, kSlice},
    {"S", &Cube::S, &Cube::S_prime, &Cube::S2, kSlice},
    {"X", &Cube::X, &Cube::X_prime, &Cube::X2, kRotation},
    {"Y", &Cube::Y, &Cube::Y_prime, &Cube::Y2, kRotation},
    {"Z", &Cube::Z, &Cube::Z_prime, &Cube::Z2, kRotation},
};
// clang-format on

struct NamedMove {
  std::string name;
  Move move;
  MoveFamily const* family;
};

// All 54 moves under their names: "U", "U'", "U2", "D", ...
inline std::vector<NamedMove> const& all_moves() {
  static std::vector<NamedMove> const moves = [] {
    std::vector<NamedMove> list;
    for (MoveFamily const& family : kFamilies) {
      std::string const letter = family.letter;
      list.push_back({letter, family.quarter, &family});
      list.push_back({letter + "'", family.prime, &family});
      list.push_back({letter + "2", family.half, &family});
    }
    return list;
  }();
  return moves;
}

inline Move move_named(std::string_view name) {
  for (NamedMove const& m : all_moves()) {
    if (m.name == name) return m.move;
  }
  throw std::invalid_argument("test bug: no move named " + std::string(name));
}

// Names separated by single spaces, e.g. "R U R' U'".
inline std::vector<std::string> split_names(std::string_view names) {
  std::vector<std::string> list;
  std::istringstream in{std::string(names)};
  for (std::string name; in >> name;) list.push_back(name);
  return list;
}

// Applies the named moves by calling the methods directly.
inline Cube turn(Cube cube, std::string_view names) {
  for (std::string const& name : split_names(names)) {
    cube = (cube.*move_named(name))();
  }
  return cube;
}

// Sticker `position` (0..53) is index position % 9 of storage slot
// position / 9, the slots in the order U, F, L, R, B, D.
inline uint8_t sticker_at(Cube const& cube, int position) {
  return zelmo::detail::get_sticker(
      zelmo::detail::FaceAccess::words(cube)[position / 9],
      static_cast<uint8_t>(3 * (position % 9)));
}

inline void put_sticker(Cube& cube, int position, uint8_t value) {
  zelmo::detail::set_sticker(
      zelmo::detail::FaceAccess::words(cube)[position / 9],
      static_cast<uint8_t>(3 * (position % 9)), value);
}

// Twenty names touching every kind of move.
inline constexpr char kTwentyMoves[] =
    "F2 b' M E2 X u S' Z2 d l2 Y' B r' f2 D' E' L2 Z' M2 U";

// A reproducible scramble of `length` moves drawn from all 54. mt19937's
// output is fixed by the standard, so every platform gets the same cubes.
inline Cube scrambled(uint32_t seed, int length = 30) {
  std::mt19937 rng(seed);
  Cube cube;
  for (int i = 0; i < length; ++i) {
    cube = (cube.*all_moves()[rng() % all_moves().size()].move)();
  }
  return cube;
}

// A state no move can make: stray codes 0 and 7 on a few stickers (centres
// included) and a different pattern in bits 27..31 of every word. Moves
// must carry all of it along untouched.
inline Cube with_stray_bits(Cube cube) {
  for (int slot = 0; slot < 6; ++slot) {
    put_sticker(cube, 9 * slot + slot, 0);
    put_sticker(cube, 9 * slot + (slot + 4) % 9, 7);
    zelmo::detail::FaceAccess::words(cube)[slot] |= (slot * 5u + 3u) << 27;
  }
  return cube;
}

// The cubes the algebraic tests run on: plain scrambles and the same
// scrambles with stray bits, so a move that only works on real colours, or
// that drops the high bits, shows up.
inline std::vector<Cube> const& sample_cubes() {
  static std::vector<Cube> const cubes = [] {
    std::vector<Cube> list;
    for (uint32_t seed : {1u, 2u, 3u, 20240611u}) {
      list.push_back(scrambled(seed));
      list.push_back(with_stray_bits(scrambled(seed)));
    }
    return list;
  }();
  return cubes;
}

// The solved cube's net in both glyph modes, byte for byte.
inline constexpr std::string_view kSolvedLetterNet =
    "\n"
    "      W W W             \n"
    "      W W W             \n"
    "      W W W             \n"
    "O O O G G G R R R B B B \n"
    "O O O G G G R R R B B B \n"
    "O O O G G G R R R B B B \n"
    "      Y Y Y             \n"
    "      Y Y Y             \n"
    "      Y Y Y             \n";

#define ZT_W "\u2B1C"
#define ZT_Y "\U0001F7E8"
#define ZT_G "\U0001F7E9"
#define ZT_B "\U0001F7E6"
#define ZT_R "\U0001F7E5"
#define ZT_O "\U0001F7E7"
#define ZT_BAND ZT_O ZT_O ZT_O ZT_G ZT_G ZT_G ZT_R ZT_R ZT_R ZT_B ZT_B ZT_B "\n"
inline constexpr std::string_view kSolvedEmojiNet =
    "\n"
    "      " ZT_W ZT_W ZT_W "            \n"
    "      " ZT_W ZT_W ZT_W "            \n"
    "      " ZT_W ZT_W ZT_W "            \n"
    ZT_BAND ZT_BAND ZT_BAND
    "      " ZT_Y ZT_Y ZT_Y "            \n"
    "      " ZT_Y ZT_Y ZT_Y "            \n"
    "      " ZT_Y ZT_Y ZT_Y "            \n";
#undef ZT_BAND
#undef ZT_W
#undef ZT_Y
#undef ZT_G
#undef ZT_B
#undef ZT_R
#undef ZT_O

}  // namespace zelmo_test

#endif  // ZELMO_TESTS_CPP_TEST_SUPPORT_H_
