#include "cubies.h"

#include <stdexcept>

#include "stickers.h"

namespace zelmo {
namespace {

using detail::FaceAccess;
using detail::get_sticker;
using detail::set_sticker;

constexpr uint8_t kCentre = 4;

// Storage slot of each face in facelet order U R F D L B.
constexpr std::array<uint8_t, 6> kSlotOf{detail::U, detail::R, detail::F,
                                         detail::D, detail::L, detail::B};

// The colour of each face, in facelet order, when held the standard way.
constexpr std::array<Color, 6> kStandardColour{White, Red, Green, Yellow, Orange, Blue};

uint8_t sticker(Cube const& cube, Facelet place) {
  return get_sticker(FaceAccess::words(cube)[kSlotOf[place.face]],
                     static_cast<uint8_t>(3 * place.index));
}

// For each colour code 0..7, the face whose centre carries it now (6: none).
std::array<uint8_t, 8> faces_by_centre(Cube const& cube) {
  std::array<uint8_t, 8> face_of;
  face_of.fill(6);
  for (uint8_t face = 0; face < 6; ++face) face_of[sticker(cube, {face, kCentre})] = face;
  return face_of;
}

// The faces of a place's stickers, as the centres name them.
template <std::size_t N>
std::array<uint8_t, N> faces_at(Cube const& cube, std::array<Facelet, N> const& place,
                                std::array<uint8_t, 8> const& face_of) {
  std::array<uint8_t, N> faces;
  for (std::size_t j = 0; j < N; ++j) faces[j] = face_of[sticker(cube, place[j])];
  return faces;
}

// The piece whose stickers, starting at `start` and going round, are `faces`.
template <std::size_t N, std::size_t Count>
int piece_with(std::array<uint8_t, N> const& faces, std::size_t start,
               std::array<std::array<Facelet, N>, Count> const& pieces) {
  for (std::size_t piece = 0; piece < Count; ++piece) {
    bool same = true;
    for (std::size_t j = 0; j < N; ++j) {
      same = same && faces[(start + j) % N] == pieces[piece][j].face;
    }
    if (same) return static_cast<int>(piece);
  }
  return -1;
}

template <std::size_t N, std::size_t Count>
void read_pieces(Cube const& cube, std::array<std::array<Facelet, N>, Count> const& places,
                 std::array<uint8_t, 8> const& face_of, std::array<uint8_t, Count>& piece_at,
                 std::array<uint8_t, Count>& turn_at) {
  for (std::size_t place = 0; place < Count; ++place) {
    std::array<uint8_t, N> faces = faces_at(cube, places[place], face_of);
    int found = -1;
    for (std::size_t start = 0; start < N && found < 0; ++start) {
      found = piece_with(faces, start, places);
      turn_at[place] = static_cast<uint8_t>(start);
    }
    if (found < 0) throw std::invalid_argument("a corner or edge place holds no real piece");
    piece_at[place] = static_cast<uint8_t>(found);
  }
}

template <std::size_t N, std::size_t Count>
void write_pieces(Cube& cube, std::array<std::array<Facelet, N>, Count> const& places,
                  std::array<uint8_t, Count> const& piece_at,
                  std::array<uint8_t, Count> const& turn_at) {
  for (std::size_t place = 0; place < Count; ++place) {
    for (std::size_t j = 0; j < N; ++j) {
      Facelet to = places[place][(j + turn_at[place]) % N];
      uint8_t colour = kStandardColour[places[piece_at[place]][j].face];
      set_sticker(FaceAccess::words(cube)[kSlotOf[to.face]], static_cast<uint8_t>(3 * to.index),
                  colour);
    }
  }
}

}  // namespace

// The places where the model's net puts each piece's stickers (core/cube.h).
std::array<std::array<Facelet, 3>, 8> const kCornerFacelets{{
    {{{kU, 8}, {kR, 0}, {kF, 2}}},  // URF
    {{{kU, 6}, {kF, 0}, {kL, 2}}},  // UFL
    {{{kU, 0}, {kL, 0}, {kB, 2}}},  // ULB
    {{{kU, 2}, {kB, 0}, {kR, 2}}},  // UBR
    {{{kD, 2}, {kF, 8}, {kR, 6}}},  // DFR
    {{{kD, 0}, {kL, 8}, {kF, 6}}},  // DLF
    {{{kD, 6}, {kB, 8}, {kL, 6}}},  // DBL
    {{{kD, 8}, {kR, 8}, {kB, 6}}},  // DRB
}};

std::array<std::array<Facelet, 2>, 12> const kEdgeFacelets{{
    {{{kU, 5}, {kR, 1}}},  // UR
    {{{kU, 7}, {kF, 1}}},  // UF
    {{{kU, 3}, {kL, 1}}},  // UL
    {{{kU, 1}, {kB, 1}}},  // UB
    {{{kD, 5}, {kR, 7}}},  // DR
    {{{kD, 1}, {kF, 7}}},  // DF
    {{{kD, 3}, {kL, 7}}},  // DL
    {{{kD, 7}, {kB, 7}}},  // DB
    {{{kF, 5}, {kR, 3}}},  // FR
    {{{kF, 3}, {kL, 5}}},  // FL
    {{{kB, 5}, {kL, 3}}},  // BL
    {{{kB, 3}, {kR, 5}}},  // BR
}};

Cubies solved_cubies() {
  Cubies solved{};
  for (uint8_t i = 0; i < 8; ++i) solved.corner[i] = i;
  for (uint8_t i = 0; i < 12; ++i) solved.edge[i] = i;
  return solved;
}

Cubies cubies_of(Cube const& cube) {
  std::array<uint8_t, 8> face_of = faces_by_centre(cube);
  Cubies cubies{};
  read_pieces(cube, kCornerFacelets, face_of, cubies.corner, cubies.twist);
  read_pieces(cube, kEdgeFacelets, face_of, cubies.edge, cubies.flip);
  return cubies;
}

Cube cube_of(Cubies const& cubies) {
  Cube cube;  // the centres of the standard holding
  write_pieces(cube, kCornerFacelets, cubies.corner, cubies.twist);
  write_pieces(cube, kEdgeFacelets, cubies.edge, cubies.flip);
  return cube;
}

}  // namespace zelmo
