#include "batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <stdexcept>

#include "batch_detail.h"
#include "compiled_moves.h"
#include "move_names.h"
#include "scramble.h"
#include "stickers.h"
#include "thread_crew.h"

namespace zelmo {
namespace {

using detail::CompiledMoves;
using detail::FaceAccess;
using detail::LanePrograms;
using detail::Move;
using detail::WordStep;

// Below this many rows a helper costs more to wake than it saves.
constexpr std::size_t kRowsPerThread = 4096;

// Rows a thread takes at a time: a few microseconds of work, which is how
// far apart the threads of a call can finish.
constexpr std::size_t kChunkRows = detail::kMostSharedRows;

// Rows turned side by side: each step of a compiled list then runs over a
// whole block, which the compiler does in vector registers.
constexpr std::size_t kBlockRows = 32;

// A name in quotes, any byte outside printable ASCII as \xNN, so that the
// message shows exactly what was given and a NUL cannot cut it short.
std::string quoted(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "'";
  for (char const c : name) {
    auto const byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return text + "'";
}

// Up to kBlockRows rows, word by word across the rows, so that every step
// is one mask, rotation and OR of a whole column.
void run_block(CompiledMoves const& program, uint32_t* rows, std::size_t count) {
  alignas(64) std::array<std::array<uint32_t, kBlockRows>, kRowWords> in{}, out;
  for (std::size_t row = 0; row < count; ++row) {
    for (std::size_t word = 0; word < kRowWords; ++word) {
      in[word][row] = rows[kRowWords * row + word];
    }
  }
  for (std::size_t word = 0; word < kRowWords; ++word) {
    for (std::size_t row = 0; row < kBlockRows; ++row) {
      out[word][row] = in[word][row] & program.kept[word];
    }
  }
  for (WordStep const step : program.steps) {
    std::array<uint32_t, kBlockRows> const& source = in[step.from];
    std::array<uint32_t, kBlockRows>& target = out[step.to];
    for (std::size_t row = 0; row < kBlockRows; ++row) {
      target[row] |= std::rotl(source[row] & step.mask, step.rotation);
    }
  }
  for (std::size_t row = 0; row < count; ++row) {
    for (std::size_t word = 0; word < kRowWords; ++word) {
      rows[kRowWords * row + word] = out[word][row];
    }
  }
}

void run_compiled(CompiledMoves const& program, uint32_t* rows, std::size_t count) {
  for (std::size_t done = 0; done < count; done += kBlockRows) {
    run_block(program, rows + kRowWords * done, std::min(kBlockRows, count - done));
  }
}

// Each row loaded into a cube, carried through every move, stored back.
void turn_each(std::span<Move const> moves, uint32_t* rows, std::size_t count) {
  Cube cube;
  detail::FaceWords& faces = FaceAccess::words(cube);
  for (uint32_t* row = rows; row != rows + kRowWords * count; row += kRowWords) {
    std::copy_n(row, kRowWords, faces.begin());
    cube = detail::turned(cube, moves);
    std::copy_n(faces.begin(), kRowWords, row);
  }
}

// One call's rows in one share per thread, each share a run of whole
// blocks: a thread does its own share chunk by chunk, then takes chunks
// from the shares after it. So a thread that begins late (or not at all)
// just does fewer rows, and calls over the same rows give a thread the
// same share each time, still in its cache when they come back to back.
struct Share {
  alignas(64) mutable std::atomic<std::size_t> next{0};
  std::size_t end = 0;
};

struct SharedRows {
  detail::RowWork work;
  void const* job;
  std::vector<Share> shares;
};

void run_shares(void const* shared_rows, std::size_t part) noexcept {
  auto const& shared = *static_cast<SharedRows const*>(shared_rows);
  std::size_t const count = shared.shares.size();
  for (std::size_t i = 0; i < count; ++i) {
    Share const& share = shared.shares[(part + i) % count];
    std::size_t first;
    while ((first = share.next.fetch_add(kChunkRows, std::memory_order_relaxed)) < share.end) {
      shared.work(shared.job, first, std::min(kChunkRows, share.end - first));
    }
  }
}

struct CompiledRows {
  CompiledMoves const& program;
  uint32_t* rows;
};

void turn_compiled(void const* job, std::size_t first, std::size_t count) noexcept {
  auto const& compiled_rows = *static_cast<CompiledRows const*>(job);
  run_compiled(compiled_rows.program, compiled_rows.rows + kRowWords * first, count);
}

struct LaneRows {
  LanePrograms const& programs;
  uint32_t* rows;
};

void turn_in_lanes(void const* job, std::size_t first, std::size_t count) noexcept {
  auto const& lane_rows = *static_cast<LaneRows const*>(job);
  lane_rows.programs.turn(lane_rows.rows + kRowWords * first, count);
}

// Cube::isSolved without a call a row: the solved cube is equal, face by
// face under each centre colour, to every cube whose words are each nine
// stickers of their centre's colour (high bits clear) with the six colours
// on the six centres, and to no other.
bool solved_row(uint32_t const* row) {
  bool uniform = true;
  unsigned centres = 0;
  for (std::size_t face = 0; face < kRowWords; ++face) {
    uint32_t const centre = row[face] >> 12 & 7u;
    uniform &= row[face] == centre * detail::kOnesPerSticker;
    centres |= 1u << centre;
  }
  return uniform && centres == 0b1111110u;
}

}  // namespace

namespace detail {

std::size_t row_count(std::size_t words) {
  if (words % kRowWords != 0) {
    throw std::invalid_argument("the word count " + std::to_string(words) +
                                " is not a multiple of 6 (six face words per cube)");
  }
  return words / kRowWords;
}

void check_threads(int threads) {
  if (threads < 1) {
    throw std::invalid_argument("threads must be at least 1, not " + std::to_string(threads));
  }
}

std::vector<Move> resolved(std::span<std::string const> names) {
  std::vector<Move> moves;
  moves.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    Move const move = move_named(names[i]);
    if (move == nullptr) {
      throw std::invalid_argument("invalid move name " + quoted(names[i]) + " at index " +
                                  std::to_string(i));
    }
    moves.push_back(move);
  }
  return moves;
}

// The caller and up to threads - 1 helpers, none for fewer than
// kRowsPerThread rows.
void share_rows(std::size_t rows, int threads, RowWork work, void const* job) {
  std::size_t const parts = std::clamp<std::size_t>(
      rows / kRowsPerThread, 1, std::min<std::size_t>(threads, kMaxHelpers + 1));
  SharedRows shared{work, job, std::vector<Share>(parts)};
  // A whole number of blocks each, enough for all the rows.
  std::size_t const blocks = (rows + kBlockRows - 1) / kBlockRows;
  std::size_t const share_size = (blocks + parts - 1) / parts * kBlockRows;
  for (std::size_t i = 0; i < parts; ++i) {
    shared.shares[i].next = std::min(rows, i * share_size);
    shared.shares[i].end = std::min(rows, (i + 1) * share_size);
  }
  run_with_helpers(run_shares, &shared, parts - 1);
}

}  // namespace detail

void apply_batch(std::span<uint32_t> words, std::span<std::string const> moves,
                 int threads) {
  std::size_t const rows = detail::row_count(words.size());
  detail::check_threads(threads);
  std::vector<Move> const resolved_moves = detail::resolved(moves);
  if (rows <= detail::kCompileRows) {
    turn_each(resolved_moves, words.data(), rows);
    return;
  }
  CompiledMoves const program = detail::compiled(resolved_moves);
  if (detail::lane_kernel_runs()) {
    LanePrograms const programs({&program, 1});
    LaneRows const job{programs, words.data()};
    detail::share_rows(rows, threads, turn_in_lanes, &job);
  } else {
    CompiledRows const job{program, words.data()};
    detail::share_rows(rows, threads, turn_compiled, &job);
  }
}

std::vector<uint8_t> solved_mask(std::span<uint32_t const> words) {
  std::vector<uint8_t> solved(detail::row_count(words.size()));
  for (std::size_t row = 0; row < solved.size(); ++row) {
    solved[row] = solved_row(words.data() + kRowWords * row) ? 1 : 0;
  }
  return solved;
}

void fill_random_states(std::span<uint32_t> words, uint64_t seed) {
  std::size_t const rows = detail::row_count(words.size());
  RandomCubes cubes(seed);
  for (std::size_t row = 0; row < rows; ++row) {
    std::ranges::copy(FaceAccess::words(cubes.next()), words.begin() + kRowWords * row);
  }
}

}  // namespace zelmo
