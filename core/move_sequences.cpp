// Move sequences: move names looked up in a table built on first use.

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "cube.h"

namespace {

// Each entry calls exactly one move method on a read-only cube.
using Move = Cube (Cube::*)() const;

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

using MoveTable = std::unordered_map<std::string, Move>;

MoveTable build_move_table() {
  MoveTable table;
  for (NamedMove const& entry : kMoveList) table.emplace(entry.name, entry.move);
  return table;
}

// Built once, under the thread-safe initialisation of local statics; a
// failed build leaves it unbuilt for the next call to retry.
MoveTable const& move_table() {
  static MoveTable const table = build_move_table();
  return table;
}

}  // namespace

Cube Cube::apply_moves(std::vector<std::string> const& moves) {
  Cube working = *this;
  MoveTable const& table = move_table();
  for (std::string const& name : moves) {
    auto const found = table.find(name);
    // Our own text: the standard library's message for at() varies.
    if (found == table.end()) {
      throw std::out_of_range("invalid unordered_map<K, T> key");
    }
    working = (working.*(found->second))();
  }
  return working;
}
