#include "cubies.h"

#include <stdexcept>

#include "stickers.h"

namespace zelmo {
namespace {

using detail::FaceAccess;
using detail::get_sticker;
using detail::set_sticker;

constexpr uint8_t kCentre = 4;

static_assert(kStorageSlot == std::array<uint8_t, 6>{detail::U, detail::R, detail::F, detail::D, detail::L,
                                                     detail::B});

// For each colour code 0..7, the face whose centre carries it now (6: none).
std::array<uint8_t, 8> faces_by_centre(Cube const& cube) {
  std::array<uint8_t, 8> face_of;
  face_of.fill(6);
  for (uint8_t face = 0; face < 6; ++face) face_of[colour_at(cube, {face, kCentre})] = face;
  return face_of;
}

// The faces of a place's stickers, as the centres name them.
template <std::size_t N>
std::array<uint8_t, N> faces_at(Cube const& cube, std::array<Facelet, N> const& place,
                                std::array<uint8_t, 8> const& face_of) {
  std::array<uint8_t, N> faces;
  for (std::size_t j = 0; j < N; ++j) faces[j] = face_of[colour_at(cube, place[j])];
  return faces;
}

constexpr std::size_t readings(std::size_t stickers) { return stickers == 0 ? 1 : 6 * readings(stickers - 1); }

// Faces in place order, as one number (no face above 5).
template <std::size_t N>
std::size_t reading_of(std::array<uint8_t, N> const& faces) {
  std::size_t code = 0;
  for (uint8_t face : faces) code = 6 * code + face;
  return code;
}

// For every way a place's stickers can read, the piece that reads so and
// how far round it is turned. Piece p turned by t shows its sticker j at
// the place's sticker (t + j) mod N.
template <std::size_t N, std::size_t Count>
std::array<PieceAt, readings(N)> piece_readings(std::array<std::array<Facelet, N>, Count> const& pieces) {
  std::array<PieceAt, readings(N)> table;
  table.fill({kNoPiece, 0});
  for (std::size_t piece = 0; piece < Count; ++piece) {
    for (std::size_t turn = 0; turn < N; ++turn) {
      std::array<uint8_t, N> faces;
      for (std::size_t j = 0; j < N; ++j) faces[(turn + j) % N] = pieces[piece][j].face;
      table[reading_of(faces)] = {static_cast<uint8_t>(piece), static_cast<uint8_t>(turn)};
    }
  }
  return table;
}

template <std::size_t N, std::size_t Count>
PieceAt piece_reading(std::array<uint8_t, N> const& faces,
                      std::array<std::array<Facelet, N>, Count> const& pieces) {
  static std::array<PieceAt, readings(N)> const table = piece_readings(pieces);
  for (uint8_t face : faces) {
    if (face >= 6) return {kNoPiece, 0};
  }
  return table[reading_of(faces)];
}

template <std::size_t N, std::size_t Count>
void read_pieces(Cube const& cube, std::array<std::array<Facelet, N>, Count> const& places,
                 std::array<uint8_t, 8> const& face_of, std::array<uint8_t, Count>& piece_at,
                 std::array<uint8_t, Count>& turn_at) {
  for (std::size_t place = 0; place < Count; ++place) {
    PieceAt const found = piece_reading(faces_at(cube, places[place], face_of), places);
    if (found.piece == kNoPiece) throw std::invalid_argument("a corner or edge place holds no real piece");
    piece_at[place] = found.piece;
    turn_at[place] = found.turn;
  }
}

void set_colour_at(Cube& cube, Facelet place, uint8_t colour) {
  set_sticker(FaceAccess::words(cube)[kStorageSlot[place.face]], static_cast<uint8_t>(3 * place.index),
              colour);
}

template <std::size_t N, std::size_t Count>
void write_pieces(Cube& cube, std::array<std::array<Facelet, N>, Count> const& places,
                  std::array<uint8_t, Count> const& piece_at,
                  std::array<uint8_t, Count> const& turn_at) {
  for (std::size_t place = 0; place < Count; ++place) {
    for (std::size_t j = 0; j < N; ++j) {
      Facelet to = places[place][(j + turn_at[place]) % N];
      set_colour_at(cube, to, kStandardColours[places[piece_at[place]][j].face]);
    }
  }
}

}  // namespace

std::array<Color, 6> const kStandardColours{White, Red, Green, Yellow, Orange, Blue};

uint8_t colour_at(Cube const& cube, Facelet place) {
  return get_sticker(FaceAccess::words(cube)[kStorageSlot[place.face]],
                     static_cast<uint8_t>(3 * place.index));
}

PieceAt corner_reading(std::array<uint8_t, 3> const& faces) {
  return piece_reading(faces, kCornerFacelets);
}

PieceAt edge_reading(std::array<uint8_t, 2> const& faces) {
  return piece_reading(faces, kEdgeFacelets);
}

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
