// libFuzzer target for Cube::apply_moves.
//
// The input is read as a small program, byte by byte from the front:
//
//   byte 0          scramble length s (mod 24)
//   next s bytes    the scramble, one valid move each (mod 54), applied to
//                   the solved cube to make the receiver
//   then, repeated  an op byte and its operands; the low two bits pick
//                     0, 1  a valid name          (operand: which, mod 54)
//                     2     a near miss of one    (operand: which; the op's
//                                                  high bits: how it is bent)
//                     3     raw bytes             (operand: length mod 8,
//                                                  then that many bytes)
//
// Most near misses are invalid, but some are not (flipping the case of "U"
// gives "u"), so the harness never trusts the generator: a name is valid
// exactly when it is one of the 54 names, and that alone decides whether
// apply_moves must throw.
//
// For every input:
//   - some name invalid: std::out_of_range with exactly the model's text, and
//     the receiver's words untouched;
//   - all names valid: the receiver untouched, the result a real cube (nine
//     stickers of each colour, six different centres, spare bits clear), and
//     the inverse sequence brings the result back to the receiver, word for
//     word.
// Anything else traps, which libFuzzer reports as a crash.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cube.h"
#include "stickers.h"

namespace {

using zelmo::detail::FaceAccess;
using zelmo::detail::FaceWords;
using zelmo::detail::get_sticker;

constexpr char kInvalidKeyText[] = "invalid unordered_map<K, T> key";

// The 18 layer letters; each takes "", "'" or "2" after it.
constexpr std::string_view kLetters = "UDLRFBudlrfbMESXYZ";
constexpr std::array<std::string_view, 3> kSuffixes{"", "'", "2"};
constexpr std::size_t kMoveCount = kLetters.size() * kSuffixes.size();
static_assert(kMoveCount == 54);

// Bits 27..31 of a face word carry no sticker and stay zero.
constexpr uint32_t kSpareBits = ~uint32_t{0} << 27;

[[noreturn]] void fail() { __builtin_trap(); }

void check(bool ok) {
  if (!ok) fail();
}

std::string move_name(std::size_t index) {
  index %= kMoveCount;
  std::string name(1, kLetters[index / kSuffixes.size()]);
  name += kSuffixes[index % kSuffixes.size()];
  return name;
}

// Written out rather than looked up in a set of our own making: the check
// must not share a table with the generator.
bool is_move_name(std::string const& name) {
  if (name.empty() || name.size() > 2) return false;
  if (kLetters.find(name[0]) == std::string_view::npos) return false;
  return name.size() == 1 || name[1] == '\'' || name[1] == '2';
}

// Quarter <-> prime; a half turn is its own inverse.
std::string inverse_name(std::string const& name) {
  if (name.size() == 1) return name + "'";
  if (name[1] == '\'') return name.substr(0, 1);
  return name;
}

char flip_case(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// Reads the input from the front; past the end every read yields zero, so
// short inputs still make well-formed programs.
class Reader {
 public:
  Reader(uint8_t const* data, std::size_t size) : data_(data), size_(size) {}

  bool done() const { return pos_ >= size_; }
  uint8_t byte() { return done() ? 0 : data_[pos_++]; }

 private:
  uint8_t const* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A name that is almost `base`: the mistakes people and programs make.
std::string near_miss(std::string const& base, unsigned how, Reader& in) {
  std::string const letter = base.substr(0, 1);
  switch (how % 14) {
    case 0: return flip_case(base[0]) + base.substr(1);
    case 1: return " " + base;
    case 2: return base + " ";
    case 3: return letter + "\xE2\x80\x99";  // U+2019, the typographic apostrophe
    case 4: return letter + "'2";
    case 5: return letter + "2'";
    case 6: return letter + "3";
    case 7: return base + " " + move_name(in.byte());
    case 8: return base + move_name(in.byte());
    case 9: return "";
    case 10: return base + std::string(1, '\0');  // a C-string match would pass
    case 11: return letter + "\xE2\x80\xB2";  // U+2032, the prime sign
    case 12: return base + "\t";
    default: return letter + "''";
  }
}

std::vector<std::string> read_names(Reader& in) {
  std::vector<std::string> names;
  while (!in.done()) {
    uint8_t const op = in.byte();
    switch (op & 3u) {
      case 0:
      case 1:
        names.push_back(move_name(in.byte()));
        break;
      case 2:
        names.push_back(near_miss(move_name(in.byte()), op >> 2, in));
        break;
      default: {
        std::string raw(in.byte() % 8u, '\0');
        for (char& c : raw) c = static_cast<char>(in.byte());
        names.push_back(raw);
        break;
      }
    }
  }
  return names;
}

void check_is_real_cube(Cube const& cube) {
  FaceWords const& words = FaceAccess::words(cube);
  std::array<int, 8> count{};
  std::array<uint8_t, 6> centres{};
  for (std::size_t face = 0; face < words.size(); ++face) {
    check((words[face] & kSpareBits) == 0);
    for (uint8_t index = 0; index < 9; ++index) {
      ++count[get_sticker(words[face], static_cast<uint8_t>(3 * index))];
    }
    centres[face] = get_sticker(words[face], 12);
  }
  check(count[0] == 0 && count[7] == 0);
  for (int colour = White; colour <= Orange; ++colour) check(count[colour] == 9);
  std::sort(centres.begin(), centres.end());
  check(std::adjacent_find(centres.begin(), centres.end()) == centres.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size) {
  Reader in(data, size);

  std::vector<std::string> scramble(in.byte() % 24u);
  for (std::string& name : scramble) name = move_name(in.byte());
  Cube receiver = Cube().apply_moves(scramble);
  check_is_real_cube(receiver);
  FaceWords const start = FaceAccess::words(receiver);

  std::vector<std::string> const names = read_names(in);
  bool const all_valid = std::all_of(names.begin(), names.end(), is_move_name);

  Cube result;
  try {
    result = receiver.apply_moves(names);
  } catch (std::out_of_range const& error) {
    check(!all_valid);
    check(std::strcmp(error.what(), kInvalidKeyText) == 0);
    check(FaceAccess::words(receiver) == start);
    return 0;
  } catch (...) {
    fail();
  }
  check(all_valid);
  check(FaceAccess::words(receiver) == start);
  check_is_real_cube(result);

  std::vector<std::string> inverse;
  inverse.reserve(names.size());
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    inverse.push_back(inverse_name(*it));
  }
  check(FaceAccess::words(result.apply_moves(inverse)) == start);
  return 0;
}
