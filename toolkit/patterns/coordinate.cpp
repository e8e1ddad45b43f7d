#include "patterns/coordinate.h"

#include <span>
#include <stdexcept>

#include "patterns/pieces.h"

namespace zelmo::patterns {
namespace {

constexpr uint32_t choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  uint32_t result = 1;
  for (int i = 1; i <= k; ++i) result = result * static_cast<uint32_t>(n - k + i) / static_cast<uint32_t>(i);
  return result;
}

uint32_t power(uint32_t base, int exponent) {
  uint32_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

}  // namespace

Coordinate::Coordinate(CoordinateLayout const& layout)
    : layout_(layout), places_(layout.edges ? kEdges.places : kCorners.places),
      stickers_(layout.edges ? kEdges.stickers : kCorners.stickers) {
  int labelled = 0;
  for (int place = 0; place < places_; ++place) reference_[place] = reference_sticker(layout.edges, place, layout.convention);
  for (int piece = 0; piece < places_; ++piece) {
    if (layout.label[piece] != kUnlabelled) ++members_[layout.label[piece]], ++labelled;
  }
  int free = places_;
  bool all_oriented = labelled == places_;
  for (int l = 0; l < layout.labels; ++l) {
    choices_[l] = choose(free, members_[l]);
    positions_ *= choices_[l];
    free -= members_[l];
    if (layout.oriented >> l & 1) {
      oriented_digits_ += members_[l];
    } else {
      all_oriented = false;
    }
  }
  last_digit_implied_ = all_oriented;
  uint64_t const total = uint64_t{positions_} * power(stickers_, oriented_digits_ - last_digit_implied_);
  if (total > UINT32_MAX) throw std::length_error("coordinate too large");
  size_ = static_cast<uint32_t>(total);
}

uint32_t Coordinate::value_of(Cubies const& pieces) const {
  std::span<uint8_t const> piece_at = layout_.edges ? std::span<uint8_t const>(pieces.edge) : std::span<uint8_t const>(pieces.corner);
  std::span<uint8_t const> turn_at = layout_.edges ? std::span<uint8_t const>(pieces.flip) : std::span<uint8_t const>(pieces.twist);
  std::array<Slot, 12> slots;
  for (int place = 0; place < places_; ++place) {
    int const piece = piece_at[place];
    int8_t const label = layout_.label[piece];
    bool const followed = label != kUnlabelled && (layout_.oriented >> label & 1);
    slots[place] = {label, static_cast<uint8_t>(followed ? oriented(layout_.edges, piece, place, turn_at[place],
                                                                    layout_.convention)
                                                         : 0)};
  }
  return encode(slots);
}

uint32_t Coordinate::encode(std::array<Slot, 12> const& slots) const {
  uint32_t position = 0;
  std::array<bool, 12> taken{};
  for (int l = 0; l < layout_.labels; ++l) {
    // The rank of the label's places among the places still free, in the
    // combinatorial number system.
    uint32_t rank = 0;
    int free_index = 0;
    int found = 0;
    for (int place = 0; place < places_; ++place) {
      if (taken[place]) continue;
      if (slots[place].label == l) {
        rank += choose(free_index, ++found);
        taken[place] = true;
      }
      ++free_index;
    }
    position = position * choices_[l] + rank;
  }
  uint32_t orientation = 0;
  int digits = 0;
  for (int place = 0; place < places_; ++place) {
    int8_t const label = slots[place].label;
    if (label == kUnlabelled || !(layout_.oriented >> label & 1)) continue;
    if (++digits > oriented_digits_ - last_digit_implied_) break;
    orientation = orientation * static_cast<uint32_t>(stickers_) + slots[place].orientation;
  }
  return position * power(stickers_, oriented_digits_ - last_digit_implied_) + orientation;
}

std::array<Slot, 12> Coordinate::decode(uint32_t value) const {
  uint32_t const orientation_values = power(stickers_, oriented_digits_ - last_digit_implied_);
  uint32_t orientation = value % orientation_values;
  uint32_t position = value / orientation_values;
  std::array<Slot, 12> slots;
  slots.fill({kUnlabelled, 0});
  // Ranks come off the last label first.
  std::array<uint32_t, 12> rank{};
  for (int l = layout_.labels - 1; l >= 0; --l) {
    rank[l] = position % choices_[l];
    position /= choices_[l];
  }
  std::array<bool, 12> taken{};
  for (int l = 0; l < layout_.labels; ++l) {
    std::array<int, 12> free_places;
    int free = 0;
    for (int place = 0; place < places_; ++place) {
      if (!taken[place]) free_places[free++] = place;
    }
    uint32_t r = rank[l];
    for (int k = members_[l]; k > 0; --k) {
      int i = k - 1;
      while (choose(i + 1, k) <= r) ++i;
      r -= choose(i, k);
      slots[free_places[i]].label = static_cast<int8_t>(l);
      taken[free_places[i]] = true;
    }
  }
  int const digits = oriented_digits_ - last_digit_implied_;
  std::array<int, 12> oriented_places;
  int count = 0;
  for (int place = 0; place < places_; ++place) {
    int8_t const label = slots[place].label;
    if (label != kUnlabelled && (layout_.oriented >> label & 1)) oriented_places[count++] = place;
  }
  int sum = 0;
  for (int d = digits - 1; d >= 0; --d) {
    slots[oriented_places[d]].orientation = static_cast<uint8_t>(orientation % stickers_);
    sum += slots[oriented_places[d]].orientation;
    orientation /= stickers_;
  }
  if (last_digit_implied_) {
    slots[oriented_places[count - 1]].orientation = static_cast<uint8_t>((stickers_ - sum % stickers_) % stickers_);
  }
  return slots;
}

void Coordinate::moved(uint32_t value, std::span<int const> moves, std::span<uint32_t> after) const {
  std::array<Slot, 12> const before = decode(value);
  for (std::size_t m = 0; m < moves.size(); ++m) {
    PieceTurn const& turn = piece_turn(layout_.edges, moves[m]);
    std::array<Slot, 12> slots;
    for (int q = 0; q < places_; ++q) {
      int const p = turn.from[q];
      Slot slot = before[p];
      if (slot.label != kUnlabelled && (layout_.oriented >> slot.label & 1)) {
        int const grown = slot.orientation + turn.turn[q] + reference_[p] - reference_[q] + 2 * stickers_;
        slot.orientation = static_cast<uint8_t>(grown % stickers_);
      }
      slots[q] = slot;
    }
    after[m] = encode(slots);
  }
}

}  // namespace zelmo::patterns
