#include "compiled_moves.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <stdexcept>

#include "stickers.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zelmo::detail {
namespace {

constexpr std::size_t kWordBits = 32;
constexpr std::size_t kRowBits = kWordBits * kRowWords;
constexpr std::size_t kLanes = 8;

// Every move of the model moves 3-bit stickers between fixed places and
// keeps bits 27..31 (core proves its word steps against the cycles at
// compile time), so it sends each bit of a row to one bit of the result,
// whatever the state; a whole list is then one permutation of the 192 bits.
// Compiled, the list is that permutation grouped into whole-word steps:
// result word `to` takes the bits `mask` of word `from`, rotated left by
// `rotation`, and its own bits `kept`. However long the list, a row then
// costs at most about nine steps a word.

constexpr std::size_t kProbes = std::bit_width(kRowBits);  // numbers 1..192
static_assert(kProbes == kCompileRows);

// The input bit each result bit of the list comes from, read off the
// model's own moves with eight probes: probe j has input bit i set when bit
// j of i + 1 is, so after the moves the probes' bits at a result bit spell
// where it came from, plus one. Throws std::logic_error if that is no
// permutation, which the model's moves rule out.
std::array<uint8_t, kRowBits> sources(std::span<Move const> moves) {
  std::array<unsigned, kRowBits> number{};
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    Cube cube;
    FaceWords& words = FaceAccess::words(cube);
    words.fill(0);
    for (std::size_t bit = 0; bit < kRowBits; ++bit) {
      if ((bit + 1) >> probe & 1) words[bit / kWordBits] |= 1u << bit % kWordBits;
    }
    FaceWords const image = FaceAccess::words(turned(cube, moves));
    for (std::size_t bit = 0; bit < kRowBits; ++bit) {
      number[bit] |= (image[bit / kWordBits] >> bit % kWordBits & 1u) << probe;
    }
  }
  std::array<uint8_t, kRowBits> source;
  std::array<bool, kRowBits + 1> seen{};
  for (std::size_t bit = 0; bit < kRowBits; ++bit) {
    if (number[bit] == 0 || number[bit] > kRowBits || seen[number[bit]]) {
      throw std::logic_error("the moves do not permute the bits of a cube");
    }
    seen[number[bit]] = true;
    source[bit] = static_cast<uint8_t>(number[bit] - 1);
  }
  return source;
}


// The rounds a program needs: the most steps into one result word.
std::size_t rounds_of(CompiledMoves const& program) {
  std::array<std::size_t, kRowWords> into{};
  for (WordStep const step : program.steps) ++into[step.to];
  return *std::ranges::max_element(into);
}

// One program's lanes: kept bits, then source, rotation and mask of each
// round, a step's mask rotated as its bits are.
void put_lanes(CompiledMoves const& program, uint32_t* lanes) {
  std::ranges::copy(program.kept, lanes);
  std::array<std::size_t, kRowWords> used{};
  for (WordStep const step : program.steps) {
    uint32_t* const round = lanes + kLanes * (1 + 3 * used[step.to]++);
    round[step.to] = step.from;
    round[kLanes + step.to] = step.rotation;
    round[2 * kLanes + step.to] = std::rotl(step.mask, step.rotation);
  }
}

#if defined(__x86_64__)
#define ZELMO_LANES __attribute__((target("avx512f,avx512vl")))

ZELMO_LANES inline __m256i lanes_at(uint32_t const* lanes) {
  return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(lanes));
}

ZELMO_LANES inline __m256i load_row(uint32_t const* row) { return _mm256_maskz_loadu_epi32(0x3F, row); }

ZELMO_LANES inline void store_row(uint32_t* row, __m256i words) { _mm256_mask_storeu_epi32(row, 0x3F, words); }

// The row turned by one program: the kept bits, then each round's words
// gathered into place, rotated and masked into the result (0xF8: a | b & c).
ZELMO_LANES inline __m256i turned_row(uint32_t const* program, std::size_t rounds, __m256i row) {
  __m256i result = _mm256_and_si256(row, lanes_at(program));
  for (uint32_t const* round = program + kLanes; round != program + kLanes * (1 + 3 * rounds);
       round += 3 * kLanes) {
    __m256i const moved = _mm256_rolv_epi32(_mm256_permutexvar_epi32(lanes_at(round), row), lanes_at(round + kLanes));
    result = _mm256_ternarylogic_epi32(result, moved, lanes_at(round + 2 * kLanes), 0xF8);
  }
  return result;
}

#else  // the same rounds lane by lane, where no lane kernel runs

struct Row {
  std::array<uint32_t, kRowWords> words;
};

inline Row load_row(uint32_t const* row) {
  Row loaded;
  std::copy_n(row, kRowWords, loaded.words.begin());
  return loaded;
}

inline void store_row(uint32_t* row, Row const& words) { std::ranges::copy(words.words, row); }

inline Row turned_row(uint32_t const* program, std::size_t rounds, Row const& row) {
  Row result;
  for (std::size_t lane = 0; lane < kRowWords; ++lane) {
    uint32_t word = row.words[lane] & program[lane];
    for (uint32_t const* round = program + kLanes; round != program + kLanes * (1 + 3 * rounds);
         round += 3 * kLanes) {
      word |= std::rotl(row.words[round[lane]], static_cast<int>(round[kLanes + lane])) & round[2 * kLanes + lane];
    }
    result.words[lane] = word;
  }
  return result;
}

#define ZELMO_LANES
#endif

}  // namespace

CompiledMoves compiled(std::span<Move const> moves) {
  std::array<uint8_t, kRowBits> const source = sources(moves);
  // masks[kRowWords * from + to][rotation]
  std::array<std::array<uint32_t, kWordBits>, kRowWords * kRowWords> masks{};
  for (std::size_t bit = 0; bit < kRowBits; ++bit) {
    std::size_t const from = source[bit] / kWordBits, to = bit / kWordBits;
    std::size_t const rotation = (bit - source[bit]) % kWordBits;
    masks[kRowWords * from + to][rotation] |= 1u << source[bit] % kWordBits;
  }
  CompiledMoves program;
  for (std::size_t pair = 0; pair < masks.size(); ++pair) {
    auto const from = static_cast<uint8_t>(pair / kRowWords);
    auto const to = static_cast<uint8_t>(pair % kRowWords);
    for (std::size_t rotation = 0; rotation < kWordBits; ++rotation) {
      uint32_t const mask = masks[pair][rotation];
      if (mask == 0) continue;
      if (from == to && rotation == 0) {
        program.kept[to] = mask;
      } else {
        program.steps.push_back({mask, from, to, static_cast<uint8_t>(rotation)});
      }
    }
  }
  return program;
}


Cube turned(Cube cube, std::span<Move const> moves) {
  for (Move const move : moves) cube = (cube.*move)();
  return cube;
}

namespace {
std::atomic<bool> lane_kernel_wanted{true};
}

bool lane_kernel_runs() {
#if defined(__x86_64__)
  static bool const runs = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("bmi2");
  }();
  return runs && lane_kernel_wanted.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

void use_lane_kernel(bool use) { lane_kernel_wanted.store(use, std::memory_order_relaxed); }

LanePrograms::LanePrograms(std::span<CompiledMoves const> programs) : rounds_(0) {
  for (CompiledMoves const& program : programs) rounds_ = std::max(rounds_, rounds_of(program));
  std::size_t const stride = kLanes * (1 + 3 * rounds_);
  lanes_.assign(stride * programs.size(), 0);
  for (std::size_t i = 0; i < programs.size(); ++i) put_lanes(programs[i], lanes_.data() + stride * i);
}

// Rows turned in place a block at a time, all loaded before any is
// stored: a row's store, as wide as a vector, then never stands in the way
// of the next row's load.
constexpr std::size_t kBlockRows = 8;

template <typename ProgramOf>
ZELMO_LANES inline void turn_block(uint32_t* rows, std::size_t count, std::size_t rounds,
                                   ProgramOf const& program_of) {
  decltype(load_row(rows)) block[kBlockRows];
  for (std::size_t i = 0; i < count; ++i) block[i] = load_row(rows + kRowWords * i);
  for (std::size_t i = 0; i < count; ++i) block[i] = turned_row(program_of(i), rounds, block[i]);
  for (std::size_t i = 0; i < count; ++i) store_row(rows + kRowWords * i, block[i]);
}

ZELMO_LANES void LanePrograms::turn(uint32_t* rows, std::size_t count) const {
  for (std::size_t first = 0; first < count; first += kBlockRows) {
    turn_block(rows + kRowWords * first, std::min(kBlockRows, count - first), rounds_,
               [this](std::size_t) { return lanes_.data(); });
  }
}

ZELMO_LANES void LanePrograms::turn_each(uint32_t* rows, uint32_t const* which, std::size_t count) const {
  std::size_t const stride = kLanes * (1 + 3 * rounds_);
  for (std::size_t first = 0; first < count; first += kBlockRows) {
    turn_block(rows + kRowWords * first, std::min(kBlockRows, count - first), rounds_,
               [&](std::size_t i) { return lanes_.data() + stride * which[first + i]; });
  }
}

}  // namespace zelmo::detail
