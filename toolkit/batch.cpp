#include "batch.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "move_names.h"
#include "stickers.h"

namespace zelmo {
namespace {

using detail::FaceAccess;
using detail::Move;

// Below this many row-moves a thread costs more to start than it saves.
constexpr std::size_t kRowMovesPerThread = std::size_t{1} << 16;

constexpr int kRandomTurns = 30;

// clang-format off
constexpr std::array<char const*, 18> kFaceTurnNames{
    "U", "U'", "U2", "D", "D'", "D2", "L", "L'", "L2",
    "R", "R'", "R2", "F", "F'", "F2", "B", "B'", "B2"};
// clang-format on

std::size_t row_count(std::size_t words) {
  if (words % kRowWords != 0) {
    throw std::invalid_argument("the word count " + std::to_string(words) +
                                " is not a multiple of 6 (six face words per cube)");
  }
  return words / kRowWords;
}

std::vector<Move> resolved(std::span<std::string const> names) {
  std::vector<Move> moves;
  moves.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    Move const move = detail::move_named(names[i]);
    if (move == nullptr) {
      throw std::invalid_argument("invalid move name '" + names[i] + "' at index " +
                                  std::to_string(i));
    }
    moves.push_back(move);
  }
  return moves;
}

// One cube is loaded, carried through every move and stored back before the
// next is touched: its words never leave the cache between moves.
void turn_rows(uint32_t* rows, std::size_t count, std::span<Move const> moves) {
  Cube cube;
  detail::FaceWords& faces = FaceAccess::words(cube);
  for (uint32_t* row = rows; row != rows + kRowWords * count; row += kRowWords) {
    std::copy_n(row, kRowWords, faces.begin());
    for (Move const move : moves) cube = (cube.*move)();
    std::copy_n(faces.begin(), kRowWords, row);
  }
}

// How many threads share `rows`: as asked, but none with less than its
// share of work, and never more than there are rows.
std::size_t thread_count(std::size_t rows, std::size_t moves, int threads) {
  std::size_t const rows_per_thread = std::max<std::size_t>(1, kRowMovesPerThread / moves);
  return std::clamp<std::size_t>(rows / rows_per_thread, 1, static_cast<std::size_t>(threads));
}

void turn_rows_split(uint32_t* rows, std::size_t count, std::span<Move const> moves,
                     int threads) {
  std::size_t const parts = thread_count(count, moves.size(), threads);
  std::vector<std::thread> workers;
  workers.reserve(parts - 1);
  std::size_t const share = count / parts;
  std::size_t const extra = count % parts;
  uint32_t* next = rows;
  for (std::size_t part = 0; part < parts; ++part) {
    std::size_t const size = share + (part < extra ? 1 : 0);
    uint32_t* const first = next;
    next += kRowWords * size;
    if (part + 1 == parts) {
      turn_rows(first, size, moves);
      break;
    }
    try {
      workers.emplace_back(turn_rows, first, size, moves);
    } catch (std::system_error const&) {
      turn_rows(first, size, moves);
    }
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

void apply_batch(std::span<uint32_t> words, std::span<std::string const> moves,
                 int threads) {
  std::size_t const rows = row_count(words.size());
  if (threads < 1) {
    throw std::invalid_argument("threads must be at least 1, not " + std::to_string(threads));
  }
  std::vector<Move> const resolved_moves = resolved(moves);
  if (rows == 0 || resolved_moves.empty()) return;
  turn_rows_split(words.data(), rows, resolved_moves, threads);
}

std::vector<uint8_t> solved_mask(std::span<uint32_t const> words) {
  std::vector<uint8_t> solved(row_count(words.size()));
  Cube cube;
  for (std::size_t row = 0; row < solved.size(); ++row) {
    std::copy_n(words.begin() + kRowWords * row, kRowWords, FaceAccess::words(cube).begin());
    solved[row] = cube.isSolved() ? 1 : 0;
  }
  return solved;
}

void fill_random_states(std::span<uint32_t> words, uint64_t seed) {
  std::size_t const rows = row_count(words.size());
  std::array<Move, kFaceTurnNames.size()> turns;
  std::transform(kFaceTurnNames.begin(), kFaceTurnNames.end(), turns.begin(),
                 detail::move_named);
  // The engine's output is fixed by the standard; a distribution's is not.
  std::mt19937_64 random(seed);
  for (std::size_t row = 0; row < rows; ++row) {
    Cube cube;
    for (int i = 0; i < kRandomTurns; ++i) cube = (cube.*turns[random() % turns.size()])();
    std::copy_n(FaceAccess::words(cube).begin(), kRowWords, words.begin() + kRowWords * row);
  }
}

}  // namespace zelmo
