// Internal to the Cube model: the word steps of a move arranged for vector
// code, and the proof that the arrangement does what the cycles say.
//
// The six words travel as two vectors of four 32-bit lanes, in the widths a
// copy of a Cube reads and writes them: the low half holds U F L R (16
// bytes), the high half B D in its first two lanes (8 bytes; lanes 2 and 3
// are zero on the way in and dropped on the way out). A piece of a result
// half is one lane shuffle of one source half, one shift of all its lanes
// and one per-lane mask: every step with the same source half and shift
// shares a piece, whichever lanes it feeds. A result half is the OR of its
// pieces and of the bits of the same half that stay.
//
// plan_matches_cycles() runs a scalar model of exactly that arithmetic over
// the plan at compile time; the vector code reads nothing but the plan.

#ifndef ZELMO_CORE_LANE_PLAN_H_
#define ZELMO_CORE_LANE_PLAN_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "cycles.h"
#include "stickers.h"
#include "word_steps.h"

namespace zelmo::detail {

inline constexpr std::size_t kLanes = 4;
using Lanes = std::array<uint32_t, kLanes>;

// One shuffle, shift and mask of a source half.
struct Piece {
  uint8_t source;                     // the half it reads: 0 low, 1 high
  std::array<uint8_t, kLanes> lanes;  // the source lane each result lane takes
  int8_t shift;                       // bits to the left; negative to the right
  Lanes mask;                         // the result bits it gives, per lane

  // The shuffle's immediate operand (pshufd order: lane 0 in bits 0..1).
  constexpr int shuffle() const {
    return lanes[0] | lanes[1] << 2 | lanes[2] << 4 | lanes[3] << 6;
  }
  // True when every lane takes its own lane, so no shuffle is needed.
  constexpr bool in_place() const { return shuffle() == 0xe4; }
};

// Enough for any move: a half draws on two source halves, each by at most
// the seventeen shifts -24..24 that move a sticker within a word, and no
// move of the cube needs a second lane order for one source and shift.
inline constexpr std::size_t kMaxPieces = 34;

struct HalfPlan {
  Lanes kept;  // the bits of the same half that stay
  std::size_t count;
  std::array<Piece, kMaxPieces> pieces;
};

using LanePlan = std::array<HalfPlan, 2>;

constexpr uint32_t shifted(uint32_t word, int8_t shift) {
  return shift >= 0 ? word << shift : word >> -shift;
}

// The pieces of every result half, from the word steps of a move. A step
// joins the piece of its source half and shift; a lane that piece already
// takes from another source lane would need a second piece, which no move
// has, and then this does not compile.
constexpr LanePlan planned(MoveSteps const& words) {
  LanePlan plan{};
  for (std::size_t face = 0; face < 6; ++face) {
    HalfPlan& half = plan[face / kLanes];
    std::size_t const lane = face % kLanes;
    half.kept[lane] = words[face].kept;
    for (std::size_t s = 0; s < words[face].count; ++s) {
      Step const& step = words[face].steps[s];
      auto const source = static_cast<uint8_t>(step.from / kLanes);
      auto const from_lane = static_cast<uint8_t>(step.from % kLanes);
      std::size_t i = 0;
      while (i < half.count &&
             !(half.pieces[i].source == source && half.pieces[i].shift == step.shift)) {
        ++i;
      }
      if (i == half.count) half.pieces[half.count++] = {source, {0, 1, 2, 3}, step.shift, {}};
      Piece& piece = half.pieces[i];
      if (piece.mask[lane] != 0 && piece.lanes[lane] != from_lane) throw "two lane orders";
      piece.lanes[lane] = from_lane;
      piece.mask[lane] |= shifted(step.mask, step.shift);
    }
  }
  return plan;
}

template <auto Table>
inline constexpr LanePlan kPlan = planned(kSteps<Table>);

// The scalar model of the SSE2 kernel: what it computes from `from` by
// `plan`, lane for lane.
constexpr FaceWords planned_words(LanePlan const& plan, FaceWords const& from) {
  uint32_t const lanes[2 * kLanes] = {from[0], from[1], from[2], from[3], from[4], from[5], 0, 0};
  uint32_t result[2 * kLanes] = {};
  for (std::size_t h = 0; h < 2; ++h) {
    HalfPlan const& half = plan[h];
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      result[kLanes * h + lane] = lanes[kLanes * h + lane] & half.kept[lane];
    }
    for (std::size_t p = 0; p < half.count; ++p) {
      Piece const& piece = half.pieces[p];
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        uint32_t const taken = lanes[kLanes * piece.source + piece.lanes[lane]];
        result[kLanes * h + lane] |= shifted(taken, piece.shift) & piece.mask[lane];
      }
    }
  }
  return {result[0], result[1], result[2], result[3], result[4], result[5]};
}

// True when the plan of Table does what its cycles say on every state (see
// agrees_with_cycles: shuffles, shifts, masks and ORs, the zero lanes adding
// nothing). The plan is copied once: the compiler reads a local copy far
// faster than the constant itself.
template <auto Table>
constexpr bool plan_matches_cycles() {
  LanePlan const plan = kPlan<Table>;
  return agrees_with_cycles<Table>(
      [&plan](FaceWords const& from) { return planned_words(plan, from); });
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_LANE_PLAN_H_
