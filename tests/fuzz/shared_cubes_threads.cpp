// Many threads make the process's first apply_moves calls at the same
// moment, then keep turning, comparing and rendering the same shared cubes.
// Meant for ThreadSanitizer (scripts/gates/tsan.sh builds and runs it): the
// model promises that all of this is read-only on the shared cubes, so TSan
// must stay silent, and every thread must see exactly what one thread sees
// on its own afterwards.
//
// Exit status 0 when every transcript agrees; 1, with a message, otherwise.

#include <array>
#include <cstdint>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "cube.h"
#include "stickers.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 40;

std::vector<std::string> const kNames{
    "F2", "b'", "M", "E2", "X", "u",  "S'", "Z2", "d", "l2",
    "Y'", "B",  "r'", "f2", "D'", "E'", "L2", "Z'", "M2", "U"};

// Built with the move methods only: the first apply_moves of the process
// belongs to the threads.
std::array<Cube, 4> make_shared_cubes() {
  Cube const solved;
  return {solved, solved.R().U(), solved.F2().l_prime().M().Y(),
          solved.b().E2().S_prime().Z_prime()};
}

void append_words(std::string& out, Cube const& cube) {
  char text[16];
  for (uint32_t word : zelmo::detail::FaceAccess::words(cube)) {
    std::snprintf(text, sizeof text, "%08x ", word);
    out += text;
  }
}

// Everything one pass over the shared cubes observes, as text.
std::string one_pass(std::array<Cube, 4>& shared) {
  std::string seen;
  for (Cube& cube : shared) {
    Cube const turned = cube.apply_moves(kNames).R().u2().S_prime().X();
    append_words(seen, turned);
    append_words(seen, cube.R2());
    seen += cube.isSolved() ? "solved " : "scrambled ";
    seen += cube == turned ? "equal\n" : "different\n";
    seen += cube.toString();
  }
  return seen;
}

}  // namespace

int main() {
  std::array<Cube, 4> shared = make_shared_cubes();
  std::array<Cube, 4> const before = shared;

  std::vector<std::string> first(kThreads);
  std::vector<int> disagreements(kThreads, 0);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      first[t] = one_pass(shared);
      for (int round = 1; round < kRounds; ++round) {
        if (one_pass(shared) != first[t]) ++disagreements[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::string const alone = one_pass(shared);
  int failures = 0;
  for (int t = 0; t < kThreads; ++t) {
    if (first[t] != alone || disagreements[t] != 0) {
      std::fprintf(stderr, "thread %d saw something else (%d rounds differ)\n",
                   t, disagreements[t]);
      ++failures;
    }
  }
  for (std::size_t i = 0; i < shared.size(); ++i) {
    if (zelmo::detail::FaceAccess::words(shared[i]) !=
        zelmo::detail::FaceAccess::words(before[i])) {
      std::fprintf(stderr, "shared cube %zu was changed\n", i);
      ++failures;
    }
  }
  if (failures == 0) {
    std::printf("%d threads x %d rounds over %zu shared cubes agree\n",
                kThreads, kRounds, shared.size());
  }
  return failures == 0 ? 0 : 1;
}
