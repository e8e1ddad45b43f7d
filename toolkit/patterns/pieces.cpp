#include "patterns/pieces.h"

#include <algorithm>
#include <map>

namespace zelmo::patterns {
namespace {

Facelet facelet_of(bool edges, int place, int sticker) {
  return edges ? kEdgeFacelets[place][sticker] : kCornerFacelets[place][sticker];
}

Kind kind_of(bool edges) { return edges ? kEdges : kCorners; }

// The place and sticker of every sticker place of a kind (-1: none).
struct Where {
  int place = -1;
  int sticker = -1;
};
std::array<Where, kStickers> locate(bool edges) {
  std::array<Where, kStickers> where{};
  Kind const kind = kind_of(edges);
  for (int place = 0; place < kind.places; ++place) {
    for (int s = 0; s < kind.stickers; ++s) where[sticker_place(edges, place, s)] = {place, s};
  }
  return where;
}

std::array<std::array<PieceTurn, kAllTurns>, 2> make_piece_turns() {
  std::array<std::array<PieceTurn, kAllTurns>, 2> all{};
  for (bool edges : {false, true}) {
    auto const where = locate(edges);
    Kind const kind = kind_of(edges);
    for (int move = 0; move < kAllTurns; ++move) {
      PieceTurn& pt = all[edges][move];
      for (int q = 0; q < kind.places; ++q) {
        // The sticker arriving on q's first sticker left p's sticker j, so
        // the piece's stickers all moved back by j places round it.
        Where const from = where[turns()[move].source[sticker_place(edges, q, 0)]];
        pt.from[q] = static_cast<uint8_t>(from.place);
        pt.turn[q] = static_cast<uint8_t>((kind.stickers - from.sticker) % kind.stickers);
      }
    }
  }
  return all;
}

Frame moved(Frame const& frame, int move) {
  Frame next;
  for (int slot = 0; slot < 6; ++slot) next.centre[slot] = frame.centre[turns()[move].source[slot * 9 + 4] / 9];
  return next;
}

struct FrameTable {
  std::vector<Frame> list;
  std::vector<std::array<uint8_t, kAllTurns>> after;
  std::vector<std::vector<int>> holding;
};

FrameTable make_frames() {
  FrameTable table;
  std::map<std::array<uint8_t, 6>, int> index;
  table.list.push_back({{0, 1, 2, 3, 4, 5}});
  table.holding.emplace_back();
  index[table.list[0].centre] = 0;
  // Breadth first over the rotations alone: they reach all 24 frames.
  for (std::size_t i = 0; i < table.list.size(); ++i) {
    for (int move = kFirstRotation; move < kAllTurns; ++move) {
      Frame const next = moved(table.list[i], move);
      if (index.emplace(next.centre, static_cast<int>(table.list.size())).second) {
        table.list.push_back(next);
        table.holding.push_back(table.holding[i]);
        table.holding.back().push_back(move);
      }
    }
  }
  for (Frame const& frame : table.list) {
    std::array<uint8_t, kAllTurns> row;
    for (int move = 0; move < kAllTurns; ++move) row[move] = static_cast<uint8_t>(index.at(moved(frame, move).centre));
    table.after.push_back(row);
  }
  return table;
}

FrameTable const& frame_table() {
  static FrameTable const table = make_frames();
  return table;
}

// Edge conventions as (first axis, second axis): the sticker on the first
// axis's faces if the edge has one, else the one on the second's.
constexpr std::array<std::array<int, 2>, kConventions> kEdgeAxes{{{0, 2}, {0, 1}, {2, 0}}};

}  // namespace

int sticker_place(bool edges, int place, int sticker) {
  Facelet const f = facelet_of(edges, place, sticker);
  return f.face * 9 + f.index;
}

int sticker_face(bool edges, int place, int sticker) { return facelet_of(edges, place, sticker).face; }

PieceTurn const& piece_turn(bool edges, int move) {
  static auto const all = make_piece_turns();
  return all[edges][move];
}

std::vector<Frame> const& frames() { return frame_table().list; }

int frame_after(int frame, int move) { return frame_table().after[frame][move]; }

std::vector<std::vector<int>> const& holdings() { return frame_table().holding; }

bool moves_centres(int move) { return turns()[move].layers & 2; }

int reference_sticker(bool edges, int place, int convention) {
  Kind const kind = kind_of(edges);
  auto on_axis = [&](int axis) {
    for (int s = 0; s < kind.stickers; ++s) {
      if (sticker_face(edges, place, s) % 3 == axis) return s;
    }
    return -1;
  };
  if (!edges) return on_axis(convention);
  int const first = on_axis(kEdgeAxes[convention][0]);
  return first >= 0 ? first : on_axis(kEdgeAxes[convention][1]);
}

int oriented(bool edges, int piece, int place, int turn, int convention) {
  int const n = kind_of(edges).stickers;
  return (turn + reference_sticker(edges, piece, convention) - reference_sticker(edges, place, convention) + n) % n;
}

int cubies_turn(bool edges, int piece, int place, int orientation, int convention) {
  int const n = kind_of(edges).stickers;
  return ((orientation - reference_sticker(edges, piece, convention) + reference_sticker(edges, place, convention)) %
              n + n) % n;
}

}  // namespace zelmo::patterns
