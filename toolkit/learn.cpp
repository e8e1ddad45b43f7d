#include "learn.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "batch_detail.h"
#include "compiled_moves.h"
#include "cubies.h"
#include "scramble.h"
#include "sticker_bytes.h"
#include "stickers.h"

namespace zelmo {
namespace {

using detail::FaceAccess;
using detail::LanePrograms;
using detail::Move;
using detail::StickerBytes;

std::string count_text(std::size_t count) { return std::to_string(count); }

void check_size(char const* what, std::size_t size, std::size_t expected) {
  if (size != expected) {
    throw std::invalid_argument(std::string(what) + " holds " + count_text(size) + " items, not " +
                                count_text(expected));
  }
}

Cube cube_at(uint32_t const* row) {
  Cube cube;
  std::copy_n(row, kRowWords, FaceAccess::words(cube).begin());
  return cube;
}

void store(Cube const& cube, uint32_t* row) {
  std::ranges::copy(FaceAccess::words(cube), row);
}

// ----- Steps -----------------------------------------------------------------

template <std::integral Action>
void check_actions(std::span<Action const> actions, std::size_t moves) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (std::cmp_less(actions[i], 0) || std::cmp_greater_equal(actions[i], moves)) {
      throw std::invalid_argument("actions[" + count_text(i) + "] is " + std::to_string(actions[i]) +
                                  ", not a move index " +
                                  (moves == 0 ? "(no moves given)" : "(0 to " + count_text(moves - 1) + ")"));
    }
  }
}

// Compiling one move for the lane kernel takes a few microseconds, about
// what it saves on this many rows.
constexpr std::size_t kRowsPerCompiledMove = 512;

// Each move compiled for the lane kernel, where it runs and the rows pay
// for compiling them; otherwise none. Rows that each take a move of their
// own run the same code on the lane kernel, where the model's kernels
// would each be an indirect jump that the processor cannot foresee.
std::optional<LanePrograms> lane_programs(std::span<Move const> moves, std::size_t rows) {
  if (!detail::lane_kernel_runs() || rows < kRowsPerCompiledMove * moves.size()) return std::nullopt;
  std::vector<detail::CompiledMoves> programs;
  programs.reserve(moves.size());
  for (Move const& move : moves) programs.push_back(detail::compiled({&move, 1}));
  return LanePrograms(programs);
}

template <std::integral Action>
struct Steps {
  uint32_t* rows;
  Action const* actions;
  std::vector<Move> const& moves;
  std::optional<LanePrograms> const& programs;
};

template <std::integral Action>
void run_steps(void const* job, std::size_t first, std::size_t count) noexcept {
  auto const& steps = *static_cast<Steps<Action> const*>(job);
  if (steps.programs) {
    std::array<uint32_t, detail::kMostSharedRows> which;
    std::copy_n(steps.actions + first, count, which.begin());
    steps.programs->turn_each(steps.rows + kRowWords * first, which.data(), count);
    return;
  }
  for (std::size_t row = first; row < first + count; ++row) {
    uint32_t* const words = steps.rows + kRowWords * row;
    store((cube_at(words).*steps.moves[static_cast<std::size_t>(steps.actions[row])])(), words);
  }
}

// ----- Walks -----------------------------------------------------------------

// Faces of one axis in the one order a walk may take them: U before D, R
// before L, F before B.
constexpr std::string_view kAxisFirst = "URF";
constexpr std::string_view kAxisSecond = "DLB";

bool may_follow(char before, char next) {
  if (before == next) return false;
  std::size_t const axis = kAxisSecond.find(before);
  return axis == std::string_view::npos || kAxisFirst[axis] != next;
}

// For each move, the moves that may come next; at index moves.size(), all
// of them, for a walk's first step.
using Followers = std::vector<std::vector<uint8_t>>;

Followers followers_of(std::span<std::string const> names, std::size_t length) {
  if (names.size() > 256) {
    throw std::invalid_argument("a walk takes at most 256 moves (actions are bytes), not " +
                                count_text(names.size()));
  }
  Followers followers(names.size() + 1);
  for (std::size_t next = 0; next < names.size(); ++next) {
    followers[names.size()].push_back(static_cast<uint8_t>(next));
    for (std::size_t before = 0; before < names.size(); ++before) {
      if (may_follow(names[before][0], names[next][0])) {
        followers[before].push_back(static_cast<uint8_t>(next));
      }
    }
  }
  if (length >= 1 && names.empty()) throw std::invalid_argument("a walk needs at least one move");
  for (std::size_t before = 0; length >= 2 && before < names.size(); ++before) {
    if (followers[before].empty()) {
      throw std::invalid_argument("no move of the list may follow '" + names[before] +
                                  "' in a walk (never one layer letter twice in a row)");
    }
  }
  return followers;
}

// One walk of `length` steps: each state after its step goes to `states`
// and each move's index to `actions` (nullptr: nowhere); returns the last
// state.
struct Walk {
  std::span<Move const> moves;
  Followers const& followers;
  std::size_t length;
};

Cube walk(Walk const& how, RandomWords& random, uint32_t* states, uint8_t* actions) {
  Cube cube;
  std::size_t previous = how.moves.size();
  for (std::size_t step = 0; step < how.length; ++step) {
    std::vector<uint8_t> const& allowed = how.followers[previous];
    previous = allowed[random.below(allowed.size())];
    cube = (cube.*how.moves[previous])();
    if (states != nullptr) store(cube, states + kRowWords * step);
    if (actions != nullptr) actions[step] = static_cast<uint8_t>(previous);
  }
  return cube;
}

// ----- Encodings -------------------------------------------------------------

template <std::size_t N, std::size_t Count>
void mark_pieces(std::array<uint8_t, Count> const& piece_at, std::array<uint8_t, Count> const& turn_at,
                 std::size_t first_row, uint8_t* out) {
  for (std::size_t place = 0; place < Count; ++place) {
    out[24 * (first_row + piece_at[place]) + N * place + turn_at[place]] = 1;
  }
}

}  // namespace

std::array<std::string, 18> const kFaceTurns{"U", "U2", "U'", "R", "R2", "R'", "F", "F2", "F'",
                                             "D", "D2", "D'", "L", "L2", "L'", "B", "B2", "B'"};

template <std::integral Action>
void step_batch(std::span<uint32_t> words, std::span<Action const> actions,
                std::span<std::string const> moves, int threads) {
  std::size_t const rows = detail::row_count(words.size());
  detail::check_threads(threads);
  if (actions.size() != rows) {
    throw std::invalid_argument("actions holds " + count_text(actions.size()) + " entries for " +
                                count_text(rows) + " rows");
  }
  std::vector<Move> const resolved = detail::resolved(moves);
  check_actions(actions, resolved.size());
  std::optional<LanePrograms> const programs = lane_programs(resolved, rows);
  Steps<Action> const job{words.data(), actions.data(), resolved, programs};
  detail::share_rows(rows, threads, run_steps<Action>, &job);
}

#define ZELMO_STEP_BATCH(ACTION)                                                             \
  template void step_batch<ACTION>(std::span<uint32_t>, std::span<ACTION const>,              \
                                   std::span<std::string const>, int);
ZELMO_STEP_BATCH(int8_t)
ZELMO_STEP_BATCH(int16_t)
ZELMO_STEP_BATCH(int32_t)
ZELMO_STEP_BATCH(int64_t)
ZELMO_STEP_BATCH(uint8_t)
ZELMO_STEP_BATCH(uint16_t)
ZELMO_STEP_BATCH(uint32_t)
ZELMO_STEP_BATCH(uint64_t)
#undef ZELMO_STEP_BATCH

void expand(std::span<uint32_t const> words, std::span<uint32_t> children,
            std::span<std::string const> moves) {
  std::size_t const rows = detail::row_count(words.size());
  check_size("children", children.size(), words.size() * moves.size());
  std::vector<Move> const resolved = detail::resolved(moves);
  // Each row takes the moves in the same order, which the model's own
  // kernels do faster than the lane kernel does.
  uint32_t* child = children.data();
  for (std::size_t row = 0; row < rows; ++row) {
    Cube const parent = cube_at(words.data() + kRowWords * row);
    for (Move const move : resolved) {
      store((parent.*move)(), child);
      child += kRowWords;
    }
  }
}

void random_walks(std::size_t walks, std::size_t length, uint64_t seed, std::span<uint32_t> states,
                  std::span<uint8_t> actions, std::span<std::string const> moves) {
  check_size("states", states.size(), kRowWords * walks * length);
  check_size("actions", actions.size(), walks * length);
  std::vector<Move> const resolved = detail::resolved(moves);
  Followers const followers = followers_of(moves, walks == 0 ? 0 : length);
  Walk const how{resolved, followers, length};
  RandomWords random(seed);
  for (std::size_t w = 0; w < walks; ++w) {
    walk(how, random, states.data() + kRowWords * length * w, actions.data() + length * w);
  }
}

void starting_states(std::span<uint64_t const> seeds, std::optional<std::size_t> turns,
                     std::span<uint32_t> words, std::span<std::string const> moves) {
  check_size("words", words.size(), kRowWords * seeds.size());
  std::vector<Move> const resolved = detail::resolved(moves);
  std::size_t const length = turns.value_or(0);
  Followers const followers = followers_of(moves, seeds.empty() ? 0 : length);
  Walk const how{resolved, followers, length};
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    RandomWords random(seeds[i]);
    Cube const start = turns ? walk(how, random, nullptr, nullptr) : random_cube(seeds[i]);
    store(start, words.data() + kRowWords * i);
  }
}

void stickers(std::span<uint32_t const> words, std::span<uint8_t> out) {
  check_size("out", out.size(), kStickers * detail::row_count(words.size()));
  detail::sticker_bytes(words, StickerBytes::kColourCodes, out.data());
}

void facelet_faces(std::span<uint32_t const> words, std::span<uint8_t> out) {
  check_size("out", out.size(), kStickers * detail::row_count(words.size()));
  detail::sticker_bytes(words, StickerBytes::kCentreFaces, out.data());
}

// A few rows at a time: their faces, then a 1 for each.
template <typename Item>
void one_hot(std::span<uint32_t const> words, std::span<Item> out) {
  std::size_t const rows = detail::row_count(words.size());
  check_size("out", out.size(), kOneHotItems * rows);
  std::ranges::fill(out, Item{0});
  constexpr std::size_t kRowsAtOnce = 64;
  std::array<uint8_t, kRowsAtOnce * kStickers> faces;
  for (std::size_t first = 0; first < rows; first += kRowsAtOnce) {
    std::size_t const count = std::min(kRowsAtOnce, rows - first);
    detail::sticker_bytes(words.subspan(kRowWords * first, kRowWords * count), StickerBytes::kCentreFaces,
                          faces.data());
    Item* const encoded = out.data() + kOneHotItems * first;
    for (std::size_t at = 0; at < count * kStickers; ++at) {
      if (faces[at] < 6) encoded[6 * at + faces[at]] = Item{1};
    }
  }
}

template void one_hot<uint8_t>(std::span<uint32_t const>, std::span<uint8_t>);
template void one_hot<float>(std::span<uint32_t const>, std::span<float>);
template void one_hot<double>(std::span<uint32_t const>, std::span<double>);

void cubie_one_hot(std::span<uint32_t const> words, std::span<uint8_t> out) {
  std::size_t const rows = detail::row_count(words.size());
  check_size("out", out.size(), kCubieOneHotItems * rows);
  std::vector<Cubies> pieces(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    try {
      pieces[row] = cubies_of(cube_at(words.data() + kRowWords * row));
    } catch (std::invalid_argument const& error) {
      throw std::invalid_argument("row " + count_text(row) + " is no real cube: " + error.what());
    }
  }
  std::ranges::fill(out, uint8_t{0});
  for (std::size_t row = 0; row < rows; ++row) {
    uint8_t* const encoded = out.data() + kCubieOneHotItems * row;
    mark_pieces<3>(pieces[row].corner, pieces[row].twist, 0, encoded);
    mark_pieces<2>(pieces[row].edge, pieces[row].flip, 8, encoded);
  }
}

}  // namespace zelmo
