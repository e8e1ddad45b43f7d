// Move sequences: move names looked up in a table of the 54 moves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cube.h"
#include "move_names.h"

namespace {

using zelmo::detail::Move;

// Each entry calls exactly one move method on a read-only cube.
struct NamedMove {
  char const* name;
  Move move;
};

// clang-format off
constexpr NamedMove kMoveList[] = {
    {"U", &Cube::U}, {"D", &Cube::D}, {"L", &Cube::L},
    {"R", &Cube::R}, {"F", &Cube::F}, {"B", &Cube::B},
    {"U'", &Cube::U_prime}, {"D'", &Cube::D_prime}, {"L'", &Cube::L_prime},
    {"R'", &Cube::R_prime}, {"F'", &Cube::F_prime}, {"B'", &Cube::B_prime},
    {"U2", &Cube::U2}, {"D2", &Cube::D2}, {"L2", &Cube::L2},
    {"R2", &Cube::R2}, {"F2", &Cube::F2}, {"B2", &Cube::B2},
    {"u", &Cube::u}, {"d", &Cube::d}, {"l", &Cube::l},
    {"r", &Cube::r}, {"f", &Cube::f}, {"b", &Cube::b},
    {"u'", &Cube::u_prime}, {"d'", &Cube::d_prime}, {"l'", &Cube::l_prime},
    {"r'", &Cube::r_prime}, {"f'", &Cube::f_prime}, {"b'", &Cube::b_prime},
    {"u2", &Cube::u2}, {"d2", &Cube::d2}, {"l2", &Cube::l2},
    {"r2", &Cube::r2}, {"f2", &Cube::f2}, {"b2", &Cube::b2},
    {"M", &Cube::M}, {"E", &Cube::E}, {"S", &Cube::S},
    {"M'", &Cube::M_prime}, {"E'", &Cube::E_prime}, {"S'", &Cube::S_prime},
    {"M2", &Cube::M2}, {"E2", &Cube::E2}, {"S2", &Cube::S2},
    {"X", &Cube::X}, {"Y", &Cube::Y}, {"Z", &Cube::Z},
    {"X'", &Cube::X_prime}, {"Y'", &Cube::Y_prime}, {"Z'", &Cube::Z_prime},
    {"X2", &Cube::X2}, {"Y2", &Cube::Y2}, {"Z2", &Cube::Z2},
};
// clang-format on

// A move name is a layer letter and an optional suffix (' or 2), so the
// pair numbers the 54 names densely: the table is one slot per name and a
// name hashes straight to its slot. The library's hash map would spend most
// of a lookup on hashing the string and dividing by its bucket count.
constexpr std::string_view kLayerLetters = "UDLRFBudlrfbMESXYZ";
constexpr std::string_view kSuffixes = "'2";
constexpr std::size_t kNoSlot = 3 * kLayerLetters.size();

// Byte -> layer number, or kLayerLetters.size() for a byte that is none.
constexpr std::array<uint8_t, 256> kLayerOfByte = [] {
  std::array<uint8_t, 256> layer_of{};
  layer_of.fill(static_cast<uint8_t>(kLayerLetters.size()));
  for (std::size_t i = 0; i < kLayerLetters.size(); ++i) {
    layer_of[static_cast<unsigned char>(kLayerLetters[i])] = static_cast<uint8_t>(i);
  }
  return layer_of;
}();

// The slot of a move name, or kNoSlot when it is not one. Exact: case,
// spaces and every byte count.
constexpr std::size_t slot_of(std::string_view name) {
  if (name.empty() || name.size() > 2) return kNoSlot;
  std::size_t const layer = kLayerOfByte[static_cast<unsigned char>(name[0])];
  if (layer == kLayerLetters.size()) return kNoSlot;
  if (name.size() == 1) return 3 * layer;
  std::size_t const suffix = kSuffixes.find(name[1]);
  if (suffix == std::string_view::npos) return kNoSlot;
  return 3 * layer + 1 + suffix;
}

using MoveTable = std::array<Move, kNoSlot + 1>;

constexpr MoveTable build_move_table() {
  MoveTable table{};
  for (NamedMove const& entry : kMoveList) table[slot_of(entry.name)] = entry.move;
  return table;
}

// Every name of the list is a move name and has a slot of its own, so the
// 54 entries fill the table. (Checked on the names: member pointers are not
// comparable in constant expressions under some sanitizer builds.)
constexpr bool fills_every_slot() {
  std::array<bool, kNoSlot + 1> taken{};
  for (NamedMove const& entry : kMoveList) {
    std::size_t const slot = slot_of(entry.name);
    if (slot == kNoSlot || taken[slot]) return false;
    taken[slot] = true;
  }
  return std::size(kMoveList) == kNoSlot;
}
static_assert(fills_every_slot());

// Its initialiser is a constant expression, so the table is built by the
// compiler: no call builds it, none can fail doing so, and threads never race.
MoveTable const& move_table() {
  static constexpr MoveTable table = build_move_table();
  return table;
}

}  // namespace

Move zelmo::detail::move_named(std::string_view name) {
  return move_table()[slot_of(name)];
}

Cube Cube::apply_moves(std::vector<std::string> const& moves) {
  Cube working = *this;
  for (std::string const& name : moves) {
    Move const move = zelmo::detail::move_named(name);
    // Our own text: the standard library's message for at() varies.
    if (move == nullptr) throw std::out_of_range("invalid unordered_map<K, T> key");
    working = (working.*move)();
  }
  return working;
}
