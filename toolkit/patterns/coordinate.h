// Internal to the pattern search: coordinates, the numbers that pruning
// tables are indexed by.
//
// A coordinate follows some pieces of one kind. Each piece has a label or
// none; pieces of one label are told apart from no other piece of it, and
// unlabelled pieces not at all. The coordinate's value says which label (if
// any) sits at each place and, for labels whose orientation it follows, how
// that piece is oriented in the coordinate's convention (pieces.h). So
// four labels of one piece each, oriented, follow four pieces exactly (the
// cross: 12 * 11 * 10 * 9 * 2^4 = 190,080 values); one label over all twelve
// edges, oriented, is their orientation alone (2^11 = 2,048); one label
// over four edges, unoriented, which places hold them (495).
//
// Value layout: the places of label 0 as a combination of the free places,
// then of label 1 among the places left, ...; then one orientation digit per
// place that holds an oriented label, in place order, the last left out
// when every piece is labelled and oriented (the orientations of all pieces
// sum to 0 in every convention).

#ifndef ZELMO_TOOLKIT_PATTERNS_COORDINATE_H_
#define ZELMO_TOOLKIT_PATTERNS_COORDINATE_H_

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "cubies.h"

namespace zelmo::patterns {

inline constexpr int8_t kUnlabelled = -1;

struct CoordinateLayout {
  bool edges = false;
  std::array<int8_t, 12> label{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // per piece
  int labels = 0;
  uint32_t oriented = 0;  // bit l: label l's orientation is followed
  int convention = 0;

  bool operator==(CoordinateLayout const&) const = default;
};

// What a coordinate value says of one place: a label (or kUnlabelled) and
// the orientation of its piece (0 when not followed).
struct Slot {
  int8_t label;
  uint8_t orientation;
};

class Coordinate {
 public:
  explicit Coordinate(CoordinateLayout const& layout);

  CoordinateLayout const& layout() const { return layout_; }
  // The number of values.
  uint32_t size() const { return size_; }

  uint32_t value_of(Cubies const& pieces) const;
  uint32_t encode(std::array<Slot, 12> const& slots) const;
  std::array<Slot, 12> decode(uint32_t value) const;
  // The values after each of `moves` (turns() indices), into `after`.
  void moved(uint32_t value, std::span<int const> moves, std::span<uint32_t> after) const;

 private:
  CoordinateLayout layout_;
  int places_;
  int stickers_;
  std::array<int, 12> members_{};       // pieces per label
  std::array<uint32_t, 12> choices_{};  // ways to place each label's pieces
  std::array<int, 12> reference_{};     // each place's reference sticker in the convention
  int oriented_digits_ = 0;
  bool last_digit_implied_ = false;
  uint32_t positions_ = 1;
  uint32_t size_ = 1;
};

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_COORDINATE_H_
