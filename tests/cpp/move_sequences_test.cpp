// apply_moves: names to moves, in list order, failing cleanly on a bad name.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace zelmo_test {
namespace {

using Names = std::vector<std::string>;

constexpr char kBadNameMessage[] = "invalid unordered_map<K, T> key";

TEST(MoveSequencesTest, EachNameReachesItsOwnMethod) {
  for (NamedMove const& m : all_moves()) {
    for (Cube cube : sample_cubes()) {
      EXPECT_EQ(raw(cube.apply_moves({m.name})), raw((cube.*m.move)()))
          << "\"" << m.name << "\"";
    }
  }
}

// apply_moves against the same methods called one after another, starting
// from the receiver's state (not from solved), and leaving it as it was.
TEST(MoveSequencesTest, AppliesListInOrderFromReceiver) {
  static char const* const kLists[] = {
      "",
      "R U",
      "U R",
      "R R R",
      kTwentyMoves,
  };
  for (char const* list : kLists) {
    for (Cube cube : sample_cubes()) {
      Words const before = raw(cube);
      EXPECT_EQ(raw(cube.apply_moves(split_names(list))), raw(turn(cube, list)))
          << "\"" << list << "\"";
      EXPECT_EQ(raw(cube), before) << "receiver changed by \"" << list << "\"";
    }
  }
}

TEST(MoveSequencesTest, KnownRelations) {
  std::string const four = "R U R' U' ";
  const struct {
    std::string list;
    std::string other;
    bool same;
  } kCases[] = {
      {"U U'", "", true},
      {"U U", "U2", true},
      {"R R R R", "", true},
      {four, "", false},
      {four + four + four + four + four + four, "", true},
      {"R U", "U R", false},
      {"u", "U E'", true},
      {"r", "R M'", true},
      {"X", "R M' L'", true},
      {"u", "U", false}, {"d", "D", false}, {"l", "L", false},
      {"r", "R", false}, {"f", "F", false}, {"b", "B", false},
  };
  for (auto const& c : kCases) {
    for (Cube cube : sample_cubes()) {
      bool const same = raw(cube.apply_moves(split_names(c.list))) ==
                        raw(cube.apply_moves(split_names(c.other)));
      EXPECT_EQ(same, c.same) << "\"" << c.list << "\" vs \"" << c.other << "\"";
    }
  }
}

// Names match byte for byte: nothing is trimmed, split, case-folded or
// normalised. A bad name anywhere aborts the whole call.
TEST(MoveSequencesTest, RejectsAnythingButAnExactName) {
  static std::string const kBadNames[] = {
      "",
      " U",
      "U ",
      "U R",
      "U\xE2\x80\x99",  // typographic right single quote
      "U'2",
      "U2'",
      "U3",
      "UU",
      "U''",
      std::string("U\0", 2),
      "x", "y", "z", "m", "e", "s",
      "x'", "m2",
  };
  static Names const kPrefixes[] = {{}, {"R", "u2", "M'"}};
  for (std::string const& bad : kBadNames) {
    for (Names list : kPrefixes) {
      list.push_back(bad);
      list.push_back("U");
      Cube cube = sample_cubes()[0];
      Words const before = raw(cube);
      try {
        Cube const result = cube.apply_moves(list);
        ADD_FAILURE() << "accepted \"" << bad << "\"";
      } catch (std::out_of_range const& e) {
        EXPECT_STREQ(e.what(), kBadNameMessage) << "\"" << bad << "\"";
      } catch (...) {
        ADD_FAILURE() << "\"" << bad << "\": not std::out_of_range";
      }
      EXPECT_EQ(raw(cube), before) << "receiver changed by \"" << bad << "\"";
    }
  }
}

}  // namespace
}  // namespace zelmo_test
