// Training subsets: uniform random states with only some pieces out of
// place.

#include <algorithm>
#include <span>
#include <stdexcept>

#include "cubies.h"
#include "pattern.h"
#include "scramble.h"
#include "scramble_detail.h"

namespace zelmo {
namespace {

// Pieces of one kind that the subset shuffles among their own places, with
// free orientations or kept ones.
struct Group {
  bool edges;
  std::vector<uint8_t> places;
  bool oriented;
};

struct Subset {
  std::string name;
  std::vector<Group> groups;
};

std::vector<Subset> const& subsets() {
  static std::vector<Subset> const list{
      {"ll", {{false, {0, 1, 2, 3}, true}, {true, {0, 1, 2, 3}, true}}},
      {"oll", {{false, {0, 1, 2, 3}, false}, {true, {0, 1, 2, 3}, false}}},
      {"zbll", {{false, {0, 1, 2, 3}, true}, {true, {0, 1, 2, 3}, false}}},
      {"f2l_last", {{false, {0, 1, 2, 3, 4}, true}, {true, {0, 1, 2, 3, 8}, true}}},
      {"corners", {{false, {0, 1, 2, 3, 4, 5, 6, 7}, true}}},
      {"edges", {{true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true}}},
      {"dr", {{false, {0, 1, 2, 3, 4, 5, 6, 7}, false}, {true, {0, 1, 2, 3, 4, 5, 6, 7}, false},
              {true, {8, 9, 10, 11}, false}}},
  };
  return list;
}

Subset const& subset_named(std::string_view name) {
  for (Subset const& s : subsets()) {
    if (s.name == name) return s;
  }
  std::string names;
  for (std::string const& n : subset_names()) names += (names.empty() ? "" : ", ") + n;
  throw std::invalid_argument("unknown subset '" + std::string(name) + "': the subsets are " + names);
}

// Every arrangement of the groups' pieces and orientations that a real cube
// can have, each as likely: shuffles as in RandomCubes, the last free
// orientation of each kind making its sum 0, and when the corner and edge
// parities differ one fixed swap in one group (a bijection between the
// arrangements of either parity, so the result stays uniform).
Cube draw(RandomCubes& random, Subset const& subset) {
  Cubies pieces = solved_cubies();
  std::array<int, 2> parity{};
  std::array<Group const*, 2> last_oriented{};
  Group const* swappable = nullptr;
  for (Group const& g : subset.groups) {
    std::span<uint8_t> at = g.edges ? std::span<uint8_t>(pieces.edge) : std::span<uint8_t>(pieces.corner);
    std::span<uint8_t> turn = g.edges ? std::span<uint8_t>(pieces.flip) : std::span<uint8_t>(pieces.twist);
    for (std::size_t i = g.places.size() - 1; i > 0; --i) {
      std::size_t const j = random.below(i + 1);
      if (j != i) std::swap(at[g.places[i]], at[g.places[j]]), parity[g.edges] ^= 1;
    }
    if (g.oriented) {
      for (uint8_t place : g.places) turn[place] = static_cast<uint8_t>(random.below(g.edges ? 2 : 3));
      last_oriented[g.edges] = &g;
    }
    if (g.places.size() >= 2) swappable = &g;
  }
  for (bool edges : {false, true}) {
    Group const* g = last_oriented[edges];
    if (!g) continue;
    std::span<uint8_t> turn = edges ? std::span<uint8_t>(pieces.flip) : std::span<uint8_t>(pieces.twist);
    int const turns = edges ? 2 : 3;
    int sum = 0;
    for (uint8_t t : turn) sum += t;
    uint8_t& last = turn[g->places.back()];
    last = static_cast<uint8_t>(((last - sum) % turns + turns) % turns);
  }
  if (parity[0] != parity[1]) {
    std::span<uint8_t> at = swappable->edges ? std::span<uint8_t>(pieces.edge) : std::span<uint8_t>(pieces.corner);
    std::swap(at[swappable->places[0]], at[swappable->places[1]]);
  }
  return cube_of(pieces);
}

}  // namespace

std::vector<std::string> const& subset_names() {
  static std::vector<std::string> const names = [] {
    std::vector<std::string> list;
    for (Subset const& s : subsets()) list.push_back(s.name);
    return list;
  }();
  return names;
}

Cube random_cube(uint64_t seed, std::string_view subset) {
  Subset const& s = subset_named(subset);
  RandomCubes random(seed);
  return draw(random, s);
}

std::vector<std::string> scramble(uint64_t seed, std::string_view subset) {
  Subset const& s = subset_named(subset);
  RandomCubes random(seed);
  return detail::scramble_from([&] { return draw(random, s); });
}

}  // namespace zelmo
