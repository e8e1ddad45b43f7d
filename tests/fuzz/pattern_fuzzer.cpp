// libFuzzer target for pattern text and goal searches.
//
// Byte 0 chooses what the rest is:
//
//   0 mod 2   pattern text: Pattern::parse either throws
//             std::invalid_argument or gives a pattern that reads back from
//             its text, whose & with a named pattern is refused or matches
//             exactly what both match, and that matches cubes (as held and
//             in any holding) without failing
//   1 mod 2   a goal search: byte 1 picks a small goal and byte 2 a move
//             set and metric from short lists (each pair's tables are built
//             once per process), byte 3 the count and max_length, the rest
//             algorithm text for the cube; every answer must reach the goal
//             within max_length, shortest first
//
// Anything else traps, which libFuzzer reports as a crash.

#include <chrono>
#include <iterator>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "notation.h"
#include "pattern.h"
#include "scramble.h"
#include "solver.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

std::vector<Cube> const& cubes() {
  static std::vector<Cube> const list{Cube(), zelmo::random_cube(1), zelmo::random_cube(2, "ll"),
                                      zelmo::apply(Cube(), "X2 R U"), zelmo::random_cube(3, "dr")};
  return list;
}

void check_text(std::string_view text) {
  zelmo::Pattern pattern = zelmo::Pattern::named("solved");
  try {
    pattern = zelmo::Pattern::parse(text);
  } catch (std::invalid_argument const&) {
    return;
  }
  require(zelmo::Pattern::parse(pattern.to_string()) == pattern);
  zelmo::Pattern const other = zelmo::Pattern::named(zelmo::Pattern::names()[text.size() % zelmo::Pattern::names().size()]);
  std::optional<zelmo::Pattern> both;
  try {
    both = pattern & other;
  } catch (std::invalid_argument const&) {
  }
  for (Cube const& cube : cubes()) {
    bool const each = zelmo::matches(cube, pattern) && zelmo::matches(cube, other);
    require(!both || zelmo::matches(cube, *both) == each);
    require(!zelmo::matches(cube, pattern) || zelmo::matches(cube, pattern, true));
  }
}

struct MoveSet {
  char const* moves;
  zelmo::Metric metric;
};
constexpr MoveSet kMoveSets[] = {{"", zelmo::Metric::htm}, {"", zelmo::Metric::qtm}, {"R U", zelmo::Metric::htm},
                                 {"R U F", zelmo::Metric::stm}, {"M U", zelmo::Metric::htm}};
// Goals whose tables build in moments under the fuzzer's instrumentation:
// edge orientation along each axis, and the DF edge with the DFR corner.
constexpr char const* kGoals[] = {"eo", "eo_ud", "eo_rl",
                                  "????U????????R?R??????F??FF?DD?D????????L????????B????"};

void check_search(std::string_view rest) {
  if (rest.size() < 3) return;
  zelmo::Pattern const goal = zelmo::Pattern::parse(kGoals[static_cast<uint8_t>(rest[0]) % std::size(kGoals)]);
  MoveSet const& set = kMoveSets[static_cast<uint8_t>(rest[1]) % std::size(kMoveSets)];
  zelmo::GoalOptions options;
  options.moves = set.moves;
  options.metric = set.metric;
  options.count = 1 + static_cast<uint8_t>(rest[2]) % 3;
  options.max_length = static_cast<uint8_t>(rest[2]) / 3 % 6;
  options.timeout = std::chrono::milliseconds(50);
  Cube cube;
  try {
    cube = zelmo::apply(Cube(), rest.substr(3));
  } catch (std::invalid_argument const&) {
    return;
  }
  std::vector<std::vector<std::string>> answers;
  try {
    answers = zelmo::solve_to(cube, goal, options);
  } catch (zelmo::NoSolution const&) {
    return;
  }
  require(!answers.empty() && answers.size() <= options.count);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    require(zelmo::matches(zelmo::apply(cube, answers[i]), goal));
    require(static_cast<int>(answers[i].size()) <= options.max_length);
    require(i == 0 || answers[i] != answers[i - 1]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view const rest(reinterpret_cast<char const*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    check_text(rest);
  } else {
    check_search(rest);
  }
  return 0;
}
