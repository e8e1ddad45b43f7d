#include "solver/symmetry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "solver/pieces.h"

namespace zelmo::solver {
namespace {

// The face each face's turn becomes when the cube is seen after `rotation`.
FaceMap rotation_map(char const* rotation) {
  FaceMap map{};
  auto const& turns = face_turn_pieces();
  for (int face = 0; face < 6; ++face) {
    Cube turned = Cube().apply_moves(std::vector<std::string>{move_name(face * 3)});
    Cubies seen = cubies_of(turned.apply_moves(std::vector<std::string>{rotation}));
    map[face] = static_cast<uint8_t>(face_of(static_cast<int>(std::find(turns.begin(), turns.end(), seen) - turns.begin())));
  }
  return map;
}

FaceMap then(FaceMap const& first, FaceMap const& second) {
  FaceMap map{};
  for (int face = 0; face < 6; ++face) map[face] = second[first[face]];
  return map;
}

std::array<FaceMap, kUdSymmetries> build_face_maps() {
  FaceMap const identity{0, 1, 2, 3, 4, 5};
  FaceMap const y = rotation_map("Y"), x2 = rotation_map("X2");
  FaceMap const mirror{kU, kL, kF, kD, kR, kB};
  std::array<FaceMap, kUdSymmetries> maps{};
  for (int s = 0; s < kUdSymmetries; ++s) {
    FaceMap map = identity;
    if (s & 8) map = then(map, mirror);
    if (s & 4) map = then(map, x2);
    for (int k = 0; k < s % 4; ++k) map = then(map, y);
    maps[s] = map;
  }
  return maps;
}

// How one kind of piece moves under a renaming: the place (and piece) each
// becomes, and where each of its stickers lands among the new place's.
template <std::size_t Count, std::size_t Stickers>
struct Renaming {
  std::array<uint8_t, Count> place;
  std::array<std::array<uint8_t, Stickers>, Count> sticker;
};

template <std::size_t Count, std::size_t Stickers>
Renaming<Count, Stickers> renaming(std::array<std::array<Facelet, Stickers>, Count> const& places, FaceMap const& map) {
  Renaming<Count, Stickers> r{};
  for (std::size_t i = 0; i < Count; ++i) {
    std::array<uint8_t, Stickers> faces;
    for (std::size_t k = 0; k < Stickers; ++k) faces[k] = map[places[i][k].face];
    for (std::size_t target = 0; target < Count; ++target) {
      std::array<uint8_t, Stickers> at{};
      std::size_t found = 0;
      for (std::size_t k = 0; k < Stickers; ++k) {
        for (std::size_t j = 0; j < Stickers; ++j) {
          if (places[target][j].face == faces[k]) at[k] = static_cast<uint8_t>(j), ++found;
        }
      }
      if (found < Stickers) continue;
      r.place[i] = static_cast<uint8_t>(target);
      r.sticker[i] = at;
    }
  }
  return r;
}

// Piece p turned by t shows its sticker j at the place's sticker t + j; so
// renamed, its sticker 0 lands at the new place's sticker(place, t), which
// is the renamed piece's sticker(p, 0) turned by the new turn.
template <std::size_t Count, std::size_t Stickers>
void rename(Renaming<Count, Stickers> const& r, std::array<uint8_t, Count> const& piece,
            std::array<uint8_t, Count> const& turn, std::array<uint8_t, Count>& new_piece,
            std::array<uint8_t, Count>& new_turn) {
  for (std::size_t i = 0; i < Count; ++i) {
    new_piece[r.place[i]] = r.place[piece[i]];
    new_turn[r.place[i]] = static_cast<uint8_t>((r.sticker[i][turn[i]] + Stickers - r.sticker[piece[i]][0]) % Stickers);
  }
}

struct Symmetry {
  Renaming<8, 3> corners;
  Renaming<12, 2> edges;
};

std::array<Symmetry, kUdSymmetries> const& symmetries() {
  static std::array<Symmetry, kUdSymmetries> const all = [] {
    std::array<Symmetry, kUdSymmetries> list{};
    for (int s = 0; s < kUdSymmetries; ++s) {
      list[s] = {renaming(kCornerFacelets, face_map(s)), renaming(kEdgeFacelets, face_map(s))};
    }
    return list;
  }();
  return all;
}

}  // namespace

FaceMap const& face_map(int s) {
  static std::array<FaceMap, kUdSymmetries> const maps = build_face_maps();
  return maps[s];
}

int inverse_symmetry(int s) {
  for (int t = 0; t < kUdSymmetries; ++t) {
    if (then(face_map(s), face_map(t)) == face_map(0)) return t;
  }
  return -1;  // not reached: the 16 maps form a group
}

Cubies conjugate(Cubies const& pieces, int s) {
  Symmetry const& sym = symmetries()[s];
  Cubies result;
  rename(sym.corners, pieces.corner, pieces.twist, result.corner, result.twist);
  rename(sym.edges, pieces.edge, pieces.flip, result.edge, result.flip);
  return result;
}

}  // namespace zelmo::solver
