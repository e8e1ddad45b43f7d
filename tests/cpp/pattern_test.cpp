// Patterns: their text, their names against definitions written out here
// on the pieces, combining, and the cube algebra.

#include "pattern.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cubies.h"
#include "notation.h"
#include "scramble.h"
#include "states.h"

namespace {

using zelmo::Cubies;
using zelmo::matches;
using zelmo::Pattern;

bool home(Cubies const& c, bool edge, int i) {
  return edge ? c.edge[i] == i && c.flip[i] == 0 : c.corner[i] == i && c.twist[i] == 0;
}

bool all_home(Cubies const& c, bool edge, std::vector<int> const& places) {
  for (int i : places) {
    if (!home(c, edge, i)) return false;
  }
  return true;
}

bool flips_zero(Cubies const& c) {
  for (int f : c.flip) {
    if (f) return false;
  }
  return true;
}

// Each named pattern as its definition on the cube held the standard way.
using Definition = std::function<bool(Cube const&)>;
std::map<std::string, Definition> definitions() {
  auto pieces = [](std::function<bool(Cubies const&)> f) { return [f](Cube const& c) { return f(zelmo::cubies_of(c)); }; };
  auto cross = [](Cubies const& c) { return all_home(c, true, {4, 5, 6, 7}); };
  auto first_layer = [=](Cubies const& c) { return cross(c) && all_home(c, false, {4, 5, 6, 7}); };
  auto pair = [=](int k) { return [=](Cubies const& c) { return cross(c) && home(c, false, 3 + k) && home(c, true, 7 + k); }; };
  auto f2l = [=](Cubies const& c) { return first_layer(c) && all_home(c, true, {8, 9, 10, 11}); };
  std::map<std::string, Definition> d;
  d["solved"] = pieces([](Cubies const& c) { return c == zelmo::solved_cubies(); });
  d["cross"] = pieces(cross);
  d["first_layer"] = pieces(first_layer);
  for (int k = 1; k <= 4; ++k) d["f2l_" + std::to_string(k)] = pieces(pair(k));
  d["xcross"] = pieces([=](Cubies const& c) { return pair(1)(c) || pair(2)(c) || pair(3)(c) || pair(4)(c); });
  d["f2l"] = d["ll"] = pieces(f2l);
  d["oll"] = pieces([=](Cubies const& c) {
    return f2l(c) && c.twist[0] + c.twist[1] + c.twist[2] + c.twist[3] == 0 && c.flip[0] + c.flip[1] + c.flip[2] + c.flip[3] == 0;
  });
  // Edge orientation for the F/B axis is the flip of the pieces; for the
  // other axes, that of the cube turned to bring the axis to F/B.
  d["eo"] = pieces(flips_zero);
  d["eo_rl"] = [](Cube const& c) { return flips_zero(zelmo::cubies_of(c.Y())); };
  d["eo_ud"] = [](Cube const& c) { return flips_zero(zelmo::cubies_of(c.X())); };
  d["dr"] = pieces([](Cubies const& c) {
    for (int i = 0; i < 8; ++i) {
      if (c.twist[i]) return false;
    }
    for (int i = 8; i < 12; ++i) {
      if (c.edge[i] < 8) return false;
    }
    return flips_zero(c);
  });
  d["corners"] = pieces([](Cubies const& c) { return all_home(c, false, {0, 1, 2, 3, 4, 5, 6, 7}); });
  d["edges"] = pieces([](Cubies const& c) { return all_home(c, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); });
  return d;
}

// Random cubes, which match few patterns, and cubes built to match some:
// training subsets and random turns of the groups that keep an orientation.
std::vector<Cube> sample_cubes() {
  std::vector<Cube> cubes{Cube()};
  std::mt19937 random(5);
  for (uint64_t seed = 0; seed < 30; ++seed) cubes.push_back(zelmo::random_cube(seed));
  for (std::string const& subset : zelmo::subset_names()) {
    for (uint64_t seed = 0; seed < 20; ++seed) cubes.push_back(zelmo::random_cube(seed, subset));
  }
  for (std::string group : {"U D R L F2 B2", "U D F B R2 L2", "R L F B U2 D2", "U D R2 L2 F2 B2", "R U", "U"}) {
    std::vector<std::string> const moves = zelmo::parse(group);
    for (int n = 0; n < 20; ++n) {
      Cube c;
      for (int k = 0; k < 30; ++k) c = zelmo::apply(c, std::vector<std::string>{moves[random() % moves.size()]});
      cubes.push_back(c);
    }
  }
  return cubes;
}

TEST(Pattern, NamedPatternsMatchTheirDefinitions) {
  auto const defs = definitions();
  ASSERT_EQ(defs.size(), Pattern::names().size());
  std::vector<Cube> const cubes = sample_cubes();
  for (auto const& [name, definition] : defs) {
    Pattern const p = Pattern::named(name);
    int matched = 0;
    for (Cube const& c : cubes) {
      ASSERT_EQ(matches(c, p), definition(c)) << name << " on " << zelmo::to_facelets(c);
      matched += definition(c);
    }
    EXPECT_GT(matched, 0) << name;
    EXPECT_LT(matched, static_cast<int>(cubes.size())) << name;
  }
}

TEST(Pattern, TextRoundTripsAndCombines) {
  for (std::string const& name : Pattern::names()) {
    Pattern const p = Pattern::named(name);
    EXPECT_EQ(Pattern::parse(p.to_string()), p) << name;
    EXPECT_EQ(Pattern::parse(name), p) << name;
  }
  EXPECT_EQ(Pattern::parse("cross").to_string(), "????U????????R??R?????F??F??D?DDD?D?????L??L?????B??B?");
  // Letters of sets combine to the sets they share.
  std::string any(54, '?');
  for (int face = 0; face < 6; ++face) any[face * 9 + 4] = "URFDLB"[face];
  auto with = [&](char a, char b) { return std::string(1, a) + std::string(1, b) + any.substr(2); };
  EXPECT_EQ((Pattern::parse(with('m', 's')) & Pattern::parse(with('e', 'u'))).to_string(), with('f', 'u'));
  EXPECT_EQ((Pattern::parse(with('s', '?')) & Pattern::parse(with('e', 'D'))).to_string(), with('r', 'D'));
  Pattern const cross_eo = Pattern::named("cross") & Pattern::named("eo");
  for (Cube const& c : sample_cubes()) {
    EXPECT_EQ(matches(c, cross_eo), matches(c, Pattern::named("cross")) && matches(c, Pattern::named("eo")));
  }
  EXPECT_EQ((Pattern::named("xcross") & Pattern::named("cross")).alternatives().size(), 4u);
  EXPECT_EQ(Pattern::parse(Pattern::named("xcross").to_string()), Pattern::named("xcross"));
}

TEST(Pattern, BadTextIsRefusedWithWhereAndWhat) {
  std::string const solved = Pattern::named("solved").to_string();
  struct Case {
    std::string text;
    std::string message;
  };
  std::vector<Case> const cases{
      {"crosss", "unknown pattern 'crosss': the names are solved, cross, first_layer,"},
      {solved.substr(0, 6) + "x" + solved.substr(7), "column 7: 'x' is no pattern letter (U R F D L B ? u r f m e s)"},
      {solved.substr(0, 53), "a pattern of 53 characters: 54 are needed"},
      {solved + "U", "a pattern of 55 characters: 54 are needed"},
      {solved.substr(0, 3) + "\xc3\xa9" + solved.substr(4), "column 4: '\xc3\xa9' is no pattern letter"},
      {solved.substr(0, 13) + "U" + solved.substr(14), "centre R4 must admit R"},
      {solved + "|" + solved.substr(0, 10) + "Q" + solved.substr(11), "column 66: 'Q'"},
      {"", "a pattern of 0 characters"},
  };
  for (Case const& c : cases) {
    try {
      Pattern::parse(c.text);
      ADD_FAILURE() << c.text;
    } catch (std::invalid_argument const& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // 65 different alternatives: the solved cube with two stickers left open.
  std::string many;
  for (int i = 0, count = 0; i < 54 && count < 65; ++i) {
    for (int j = i + 1; j < 54 && count < 65; ++j) {
      if (i % 9 == 4 || j % 9 == 4) continue;
      std::string text = solved;
      text[i] = text[j] = '?';
      many += (count++ ? "|" : "") + text;
    }
  }
  EXPECT_THROW(Pattern::parse(many), std::invalid_argument);
  EXPECT_THROW(Pattern::named("cross") & Pattern::parse(std::string(4, '?') + "U" + std::string(23, '?') + "U" +
                                                         std::string(25, '?')),
               std::invalid_argument);
}

TEST(Pattern, AnyOrientationTriesEveryHolding) {
  Pattern const cross = Pattern::named("cross");
  Cube const c = zelmo::apply(Cube(), "R U R' F2 U' L");  // the D cross is broken
  Cube const held_over = zelmo::apply(zelmo::random_cube(3, "ll"), "X2");  // the D cross on top
  EXPECT_FALSE(matches(held_over, cross));
  EXPECT_TRUE(matches(held_over, cross, true));
  EXPECT_TRUE(matches(zelmo::apply(Cube(), "Y X"), Pattern::named("solved")));
  EXPECT_EQ(Pattern::of(c).to_string(), zelmo::to_facelets(c));
  EXPECT_TRUE(matches(c, Pattern::of(c)));
}

TEST(CubeAlgebra, ComposeAndInverseFollowTheMoves) {
  std::mt19937 random(3);
  std::vector<std::string> const turns = zelmo::parse("U U2 U' R R2 R' F F2 F' D D2 D' L L2 L' B B2 B'");
  for (uint64_t seed = 0; seed < 20; ++seed) {
    Cube const a = zelmo::random_cube(seed);
    std::vector<std::string> bs;
    for (int k = 0; k < 25; ++k) bs.push_back(turns[random() % turns.size()]);
    Cube const b = zelmo::apply(Cube(), bs);
    EXPECT_EQ(zelmo::compose(a, b), zelmo::apply(a, bs));
    EXPECT_EQ(zelmo::compose(a, zelmo::inverse(a)), Cube());
    EXPECT_EQ(zelmo::compose(zelmo::inverse(a), a), Cube());
  }
  EXPECT_EQ(zelmo::inverse(zelmo::apply(Cube(), "R U F")), zelmo::apply(Cube(), "F' U' R'"));
}

}  // namespace
