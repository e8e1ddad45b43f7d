// libFuzzer target for batch moves (apply_batch, solved_mask) and steps
// (step_batch, each row its own move).
//
// The input is read from the front:
//
//   byte 0          threads: 1 + (byte mod 4)
//   byte 1          copies of the rows: 1 + (low six bits), times 128 when
//                   both high bits are set, so that some inputs are turned
//                   compiled and some split over threads (at most 12288
//                   rows in all)
//   byte 2          how many names follow (mod 32)
//   then per name   one byte: high bit clear, one of the 54 names (mod 54);
//                   set, a one-character name of the low seven bits (a few
//                   of those are moves, most are not)
//   the rest        face words, four bytes each, any bits at all; a trailing
//                   partial word is dropped, and a word count that is no
//                   multiple of six is itself a case
//
// The oracle is the model itself: each row is turned by Cube::apply_moves,
// which throws at the first name that is no move. For every input:
//   - some name invalid or the word count no multiple of six:
//     std::invalid_argument, and not a word changed;
//   - otherwise every row equals what apply_moves makes of it, word for
//     word, and solved_mask agrees with isSolved row by row;
//   - and with names, step_batch turning row i by name i mod the count
//     gives what apply_moves makes of that row by that name alone.
// Anything else traps, which libFuzzer reports as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "cube.h"
#include "learn.h"
#include "stickers.h"

namespace {

using zelmo::kRowWords;
using zelmo::detail::FaceAccess;

constexpr std::string_view kLetters = "UDLRFBudlrfbMESXYZ";
constexpr std::string_view kSuffixes[] = {"", "'", "2"};

void check(bool ok) {
  if (!ok) __builtin_trap();
}

class Reader {
 public:
  Reader(uint8_t const* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::vector<uint32_t> words() {
    std::vector<uint32_t> words((size_ - at_) / 4);
    if (!words.empty()) std::memcpy(words.data(), data_ + at_, 4 * words.size());
    return words;
  }

 private:
  uint8_t const* data_;
  std::size_t size_, at_ = 0;
};

std::string name_of(uint8_t byte) {
  if (byte & 0x80) return std::string(1, static_cast<char>(byte & 0x7f));
  std::size_t const index = byte % (kLetters.size() * 3);
  return std::string(1, kLetters[index / 3]) + std::string(kSuffixes[index % 3]);
}

Cube cube_of(uint32_t const* row) {
  Cube cube;
  std::memcpy(FaceAccess::words(cube).data(), row, 4 * kRowWords);
  return cube;
}

// What the model makes of each distinct row, or false when it refuses the
// names.
bool model_rows(std::vector<uint32_t> const& words, std::vector<std::string> const& names,
                std::vector<Cube>& turned) {
  try {
    Cube().apply_moves(names);
  } catch (std::out_of_range const&) {
    return false;
  }
  for (std::size_t at = 0; at + kRowWords <= words.size(); at += kRowWords) {
    turned.push_back(cube_of(words.data() + at).apply_moves(names));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size) {
  Reader in(data, size);
  int const threads = 1 + in.byte() % 4;
  uint8_t const copies_byte = in.byte();
  std::size_t const copies = (1 + (copies_byte & 0x3f)) * ((copies_byte & 0xc0) == 0xc0 ? 128 : 1);
  std::vector<std::string> names(in.byte() % 32);
  for (std::string& name : names) name = name_of(in.byte());
  std::vector<uint32_t> const distinct = in.words();

  std::vector<Cube> expected;
  bool const valid = model_rows(distinct, names, expected) && distinct.size() % kRowWords == 0;
  // Enough rows for three threads, and no more: executions per second count.
  std::size_t const rows = std::max<std::size_t>(1, distinct.size() / kRowWords);
  std::size_t const repeats = valid ? std::min(copies, std::max<std::size_t>(1, 12288 / rows)) : 1;
  std::vector<uint32_t> words;
  for (std::size_t i = 0; i < repeats; ++i) {
    words.insert(words.end(), distinct.begin(), distinct.end());
  }
  std::vector<uint32_t> const before = words;

  try {
    zelmo::apply_batch(words, names, threads);
    check(valid);
  } catch (std::invalid_argument const&) {
    check(!valid && words == before);
    return 0;
  }
  std::vector<uint8_t> const solved = zelmo::solved_mask(words);
  check(solved.size() == words.size() / kRowWords);
  for (std::size_t row = 0; row < solved.size(); ++row) {
    Cube const& want = expected[row % expected.size()];
    check(std::memcmp(words.data() + kRowWords * row, FaceAccess::words(want).data(),
                      4 * kRowWords) == 0);
    check(solved[row] == (Cube(want).isSolved() ? 1 : 0));
  }
  if (names.empty()) return 0;
  std::vector<uint32_t> stepped = before;
  std::vector<uint16_t> actions(stepped.size() / kRowWords);
  for (std::size_t row = 0; row < actions.size(); ++row) actions[row] = static_cast<uint16_t>(row % names.size());
  zelmo::step_batch<uint16_t>(stepped, actions, names, threads);
  for (std::size_t row = 0; row < actions.size(); ++row) {
    Cube const want = cube_of(before.data() + kRowWords * row).apply_moves({names[actions[row]]});
    check(std::memcmp(stepped.data() + kRowWords * row, FaceAccess::words(want).data(), 4 * kRowWords) == 0);
  }
  return 0;
}
