// Internal to the Cube model: the word steps of a move arranged for the
// AVX-512 kernel, and the proof that the arrangement does what the cycles
// say.
//
// The words travel in the same two halves as for SSE2 (lane_plan.h); the
// eight 32-bit lanes of both are numbered 0..7 (U F L R, then B D 0 0).
// AVX-512 rotates every lane by its own count, so round r of a result half
// takes, in every lane, that lane's r-th step: one lane permutation of the
// two halves and one rotation give the round's value, whose bits outside the
// step's target are left over and never used. A result half is then chosen
// bit by bit out of the half itself (its kept bits) and its rounds, through
// a tree of selections: each node takes its left child where that child's
// targets lie and its right child elsewhere. The targets of all leaves
// partition the 32 bits of every lane, so the root is exact.
//
// rounds_match_cycles() runs a scalar model of exactly that arithmetic over
// the plan at compile time; the kernel reads nothing but the plan.

#ifndef ZELMO_CORE_ROUND_PLAN_H_
#define ZELMO_CORE_ROUND_PLAN_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "lane_plan.h"
#include "stickers.h"
#include "word_steps.h"

namespace zelmo::detail {

inline constexpr std::size_t kMaxRounds = 9;  // a word receives nine stickers at most
inline constexpr std::size_t kMaxLeaves = kMaxRounds + 1;
inline constexpr std::size_t kMaxNodes = kMaxLeaves - 1;

// One permutation and rotation of the two halves.
struct Round {
  std::array<uint8_t, kLanes> from;  // the lane 0..7 each result lane takes
  Lanes count;                       // bits to rotate it left, 0..31
  Lanes target;                      // the result bits it gives, per lane

  // True when every lane takes its own lane of half `half`.
  constexpr bool in_place(std::size_t half) const {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      if (from[lane] != kLanes * half + lane) return false;
    }
    return true;
  }
  // True when every lane takes a lane of one half, `half`.
  constexpr bool within(std::size_t half) const {
    for (uint8_t lane : from) {
      if (lane / kLanes != half) return false;
    }
    return true;
  }
  // The immediate operand of a shuffle within one half (pshufd order).
  constexpr int shuffle() const {
    return (from[0] & 3) | (from[1] & 3) << 2 | (from[2] & 3) << 4 | (from[3] & 3) << 6;
  }
  constexpr bool rotates() const { return count != Lanes{}; }
};

// Takes `left` where `mask` is set, `right` elsewhere. Children are leaves
// 0 (the half itself) and 1..rounds, then earlier nodes (kMaxLeaves + i).
struct Node {
  uint8_t left, right;
  Lanes mask;
};

struct RoundHalf {
  std::size_t rounds;
  std::array<Round, kMaxRounds> round;
  std::array<Node, kMaxNodes> node;  // rounds of them; the last is the result
};

using RoundPlan = std::array<RoundHalf, 2>;

constexpr uint32_t rotated(uint32_t word, uint32_t count) {
  return count == 0 ? word : word << count | word >> (32 - count);
}

// Cycles from its lane a value is ready after: a shuffle and a rotation one
// each, a permutation across the halves two.
constexpr int ready_after(Round const& round, std::size_t half) {
  int const moved = round.in_place(half) ? 0 : round.within(round.from[0] / kLanes) ? 1 : 2;
  return moved + (round.rotates() ? 1 : 0);
}

// The selection tree of one half: the two values ready first are joined
// first, so that the value ready last passes through as few selections as
// possible.
constexpr void plan_tree(RoundHalf& half, std::size_t h, Lanes const& kept) {
  std::array<uint8_t, kMaxLeaves> open{};
  std::array<int, kMaxLeaves> ready{};
  std::array<Lanes, kMaxLeaves> target{};
  std::size_t count = half.rounds + 1;
  for (std::size_t i = 0; i < count; ++i) {
    open[i] = static_cast<uint8_t>(i);
    ready[i] = i == 0 ? 0 : ready_after(half.round[i - 1], h);
    target[i] = i == 0 ? kept : half.round[i - 1].target;
  }
  for (std::size_t n = 0; n < half.rounds; ++n) {
    std::size_t a = 0, b = 1;  // the two earliest, a before b
    if (ready[b] < ready[a]) std::swap(a, b);
    for (std::size_t i = 2; i < count; ++i) {
      if (ready[i] < ready[a]) {
        b = a;
        a = i;
      } else if (ready[i] < ready[b]) {
        b = i;
      }
    }
    half.node[n] = {open[a], open[b], target[a]};
    for (std::size_t lane = 0; lane < kLanes; ++lane) target[a][lane] |= target[b][lane];
    open[a] = static_cast<uint8_t>(kMaxLeaves + n);
    ready[a] = (ready[a] > ready[b] ? ready[a] : ready[b]) + 1;
    open[b] = open[count - 1];
    ready[b] = ready[count - 1];
    target[b] = target[count - 1];
    --count;
  }
}

// Points the lanes of half `h` that take no step at all into the half the
// others draw on, when they all draw on one, so that a shuffle within that
// half serves instead of a permutation across both.
constexpr void take_one_half(std::array<uint8_t, kLanes>& source, MoveSteps const& words,
                             std::size_t h) {
  int drawn_on = -1;
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    std::size_t const face = kLanes * h + lane;
    if (face >= 6 || words[face].count == 0) continue;
    int const half = source[lane] / kLanes;
    if (drawn_on >= 0 && drawn_on != half) return;
    drawn_on = half;
  }
  if (drawn_on < 0) return;
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    std::size_t const face = kLanes * h + lane;
    if (face >= 6 || words[face].count == 0) {
      source[lane] = static_cast<uint8_t>(kLanes * drawn_on + lane);
    }
  }
}

// The rounds of both halves, from the word steps of a move. A lane that
// takes no step in a round takes the lane its steps come from, so that the
// rounds of a half share one permutation; a round in which every step stays
// in its own lane needs none.
constexpr RoundPlan round_planned(MoveSteps const& words) {
  RoundPlan plan{};
  for (std::size_t h = 0; h < 2; ++h) {
    RoundHalf& half = plan[h];
    std::array<uint8_t, kLanes> source{};
    Lanes kept{};
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      std::size_t const face = kLanes * h + lane;
      source[lane] = static_cast<uint8_t>(face);
      if (face >= 6) continue;
      kept[lane] = words[face].kept;
      if (words[face].count > 0) source[lane] = words[face].steps[0].from;
      if (words[face].count > half.rounds) half.rounds = words[face].count;
    }
    take_one_half(source, words, h);
    for (std::size_t r = 0; r < half.rounds; ++r) {
      Round& round = half.round[r];
      bool all_in_place = true;
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        std::size_t const face = kLanes * h + lane;
        round.from[lane] = source[lane];
        if (face >= 6 || r >= words[face].count) continue;
        Step const& step = words[face].steps[r];
        if (step.from != source[lane]) throw "a word drawing on two faces";
        if (step.from != face) all_in_place = false;
        round.count[lane] = static_cast<uint32_t>(step.shift + 32) % 32;
        round.target[lane] = shifted(step.mask, step.shift);
      }
      if (all_in_place) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
          round.from[lane] = static_cast<uint8_t>(kLanes * h + lane);
        }
      }
    }
    plan_tree(half, h, kept);
  }
  return plan;
}

template <auto Table>
inline constexpr RoundPlan kRoundPlan = round_planned(kSteps<Table>);

// The scalar model of the AVX-512 kernel: what it computes from `from` by
// `plan`, lane for lane.
constexpr FaceWords round_planned_words(RoundPlan const& plan, FaceWords const& from) {
  uint32_t const lanes[2 * kLanes] = {from[0], from[1], from[2], from[3], from[4], from[5], 0, 0};
  uint32_t result[2 * kLanes] = {};
  for (std::size_t h = 0; h < 2; ++h) {
    RoundHalf const& half = plan[h];
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      uint32_t value[kMaxLeaves + kMaxNodes] = {lanes[kLanes * h + lane]};
      for (std::size_t r = 0; r < half.rounds; ++r) {
        Round const& round = half.round[r];
        value[1 + r] = rotated(lanes[round.from[lane]], round.count[lane]);
      }
      uint32_t word = value[0];
      for (std::size_t n = 0; n < half.rounds; ++n) {
        Node const& node = half.node[n];
        word = (value[node.left] & node.mask[lane]) | (value[node.right] & ~node.mask[lane]);
        value[kMaxLeaves + n] = word;
      }
      result[kLanes * h + lane] = word;
    }
  }
  return {result[0], result[1], result[2], result[3], result[4], result[5]};
}

// True when the round plan of Table does what its cycles say on every state
// (see agrees_with_cycles: permutations, rotations and selections, the zero
// lanes adding nothing). The plan is copied once: the compiler reads a local
// copy far faster than the constant itself.
template <auto Table>
constexpr bool rounds_match_cycles() {
  RoundPlan const plan = kRoundPlan<Table>;
  return agrees_with_cycles<Table>(
      [&plan](FaceWords const& from) { return round_planned_words(plan, from); });
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_ROUND_PLAN_H_
