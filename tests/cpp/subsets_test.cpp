// Training subsets: every draw lies in its subset and is reachable, and the
// draws are uniform by a chi-square bound that a biased shuffle fails.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cubies.h"
#include "notation.h"
#include "pattern.h"
#include "scramble.h"
#include "states.h"
#include "test_support.h"

namespace {

using zelmo::Cubies;

// The places each subset lets out of place, and whether their orientation
// is free: written out from the subsets' descriptions.
struct Free {
  std::vector<int> corners;
  bool twist;
  std::vector<int> edges;
  bool flip;
};
std::map<std::string, Free> const kFree{
    {"ll", {{0, 1, 2, 3}, true, {0, 1, 2, 3}, true}},
    {"oll", {{0, 1, 2, 3}, false, {0, 1, 2, 3}, false}},
    {"zbll", {{0, 1, 2, 3}, true, {0, 1, 2, 3}, false}},
    {"f2l_last", {{0, 1, 2, 3, 4}, true, {0, 1, 2, 3, 8}, true}},
    {"corners", {{0, 1, 2, 3, 4, 5, 6, 7}, true, {}, false}},
    {"edges", {{}, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true}},
    {"dr", {{0, 1, 2, 3, 4, 5, 6, 7}, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false}},
};

bool contains(std::vector<int> const& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool in_subset(Cubies const& c, Free const& free, std::string const& name) {
  for (int i = 0; i < 8; ++i) {
    bool const moved = c.corner[i] != i || c.twist[i] != 0;
    if (moved && !(contains(free.corners, i) && contains(free.corners, c.corner[i]))) return false;
    if (c.twist[i] && !free.twist) return false;
  }
  for (int i = 0; i < 12; ++i) {
    bool const moved = c.edge[i] != i || c.flip[i] != 0;
    if (moved && !(contains(free.edges, i) && contains(free.edges, c.edge[i]))) return false;
    if (c.flip[i] && !free.flip) return false;
    // dr keeps the middle edges in the middle layer.
    if (name == "dr" && (i >= 8) != (c.edge[i] >= 8)) return false;
  }
  return true;
}

// Chi-square of counts against the uniform distribution, and the value
// that a uniform sample passes but for a chance of about one in a million
// (Wilson and Hilferty's approximation).
double chi_square(std::vector<int> const& counts) {
  double total = 0;
  for (int c : counts) total += c;
  double const expected = total / static_cast<double>(counts.size());
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}
double bound(std::size_t cells) {
  double const k = static_cast<double>(cells) - 1;
  double const z = 4.75;
  return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

// What a uniform draw spreads evenly: which pieces the first two free
// corner and edge places hold, and the first free place's orientation.
std::vector<int> cells_of(Cubies const& c, Free const& free) {
  std::vector<int> cells;
  if (free.corners.size() >= 2) {
    cells.push_back(c.corner[free.corners[0]] * 8 + c.corner[free.corners[1]]);
    cells.push_back(free.twist ? c.twist[free.corners[0]] : 0);
  }
  if (free.edges.size() >= 2) {
    cells.push_back(c.edge[free.edges[0]] * 12 + c.edge[free.edges[1]]);
    cells.push_back(free.flip ? c.flip[free.edges[0]] : 0);
  }
  return cells;
}

std::vector<double> statistics(std::vector<Cubies> const& draws, Free const& free) {
  std::vector<std::map<int, int>> counts;
  for (Cubies const& c : draws) {
    std::vector<int> const cells = cells_of(c, free);
    counts.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) ++counts[i][cells[i]];
  }
  std::vector<double> ratios;
  for (auto const& feature : counts) {
    std::vector<int> values;
    for (auto const& [cell, n] : feature) values.push_back(n);
    if (values.size() > 1) ratios.push_back(chi_square(values) / bound(values.size()));
  }
  return ratios;
}

TEST(Subsets, DrawsLieInTheirSubsetAndAreReachable) {
  ASSERT_EQ(zelmo::subset_names().size(), kFree.size());
  for (auto const& [name, free] : kFree) {
    for (uint64_t seed = 0; seed < 200; ++seed) {
      Cube const cube = zelmo::random_cube(seed, name);
      ASSERT_TRUE(in_subset(zelmo::cubies_of(cube), free, name)) << name << " " << seed;
      EXPECT_EQ(zelmo::from_facelets(zelmo::to_facelets(cube)), cube);  // the reader checks reachability
      EXPECT_EQ(zelmo::random_cube(seed, name), cube);
    }
  }
  EXPECT_EQ(zelmo::to_facelets(zelmo::random_cube(2026, "oll")).substr(0, 9), "UUUUUUUUU");
}

TEST(Subsets, DrawsAreUniform) {
  for (auto const& [name, free] : kFree) {
    std::vector<Cubies> draws;
    for (uint64_t seed = 0; seed < (zelmo_test::kSanitized ? 5000u : 20000u); ++seed) draws.push_back(zelmo::cubies_of(zelmo::random_cube(seed, name)));
    for (double ratio : statistics(draws, free)) EXPECT_LT(ratio, 1.0) << name;
  }
}

TEST(Subsets, TheBoundCatchesABiasedShuffle) {
  // Each place swapped with any place, not only the ones below it: some
  // orders come up more often than others.
  std::mt19937_64 random(1);
  Free const ll = kFree.at("ll");
  std::vector<Cubies> draws;
  for (int n = 0; n < 20000; ++n) {
    Cubies c = zelmo::solved_cubies();
    for (int i = 0; i < 4; ++i) std::swap(c.corner[i], c.corner[random() % 4]);
    for (int i = 0; i < 4; ++i) std::swap(c.edge[i], c.edge[random() % 4]);
    draws.push_back(c);
  }
  std::vector<double> const ratios = statistics(draws, ll);
  EXPECT_GT(*std::max_element(ratios.begin(), ratios.end()), 1.0);
}

TEST(Subsets, ScramblesLeadToTheDrawnCube) {
  for (std::string const& name : zelmo::subset_names()) {
    for (uint64_t seed = 0; seed < (zelmo_test::kSanitized ? 1u : 3u); ++seed) {
      std::vector<std::string> const turns = zelmo::scramble(seed, name);
      Cube const reached = zelmo::apply(Cube(), turns);
      EXPECT_TRUE(in_subset(zelmo::cubies_of(reached), kFree.at(name), name));
      EXPECT_GE(turns.size(), 2u);
      for (std::string const& t : turns) EXPECT_NE(std::string("URFDLB").find(t[0]), std::string::npos);
    }
  }
  EXPECT_THROW(zelmo::random_cube(1, "pll"), std::invalid_argument);
}

}  // namespace
