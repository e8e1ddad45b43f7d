// Algorithm text: what parse reads and refuses, and that invert, simplify
// and apply keep the cube's words as the model's own moves make them.

#include "notation.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using zelmo_test::all_moves;
using zelmo_test::raw;
using zelmo_test::scrambled;
using zelmo_test::turn;

// parse's result as one line, or "error: <message>".
std::string parsed(std::string_view text) {
  try {
    // Only std::invalid_argument becomes text; another exception type escapes and fails the test.
    // The "error: " prefix lets refused text go through the same string comparison as accepted
    // text.
    return zelmo::to_text(zelmo::parse(text));
  } catch (std::invalid_argument const& error) {
    return std::string("error: ") + error.what();
  }
}

// What `expected` holds depends on the table: canonical move text, an error message without its
// prefix, or the inverted or simplified sequence.
struct Row {
  char const* text;
  char const* expected;
};

TEST(Parse, ReadsTheNotation) {
  // A move's amount counts modulo 4 and a mark negates it: R5 is R, R10 is R2, R13' is -13, which
  // leaves 3 and so R', while R4 and R0 vanish. Neighbours are not merged, so R2 R' stays two
  // moves. A group's amount repeats its contents instead, and its mark reverses them: (R U)2'
  // gives U' R' twice.
  static const Row kRows[] = {
      {"", ""},
      {"  // nothing but a comment", ""},
      {"R U R' U'", "R U R' U'"},
      {"RUR'U'", "R U R' U'"},
      {"R2 R3 R2' R4 R0 R5 R10 R13'", "R2 R' R2 R R2 R'"},
      {"R\u2019 U\u2032 F2\u2019", "R' U' F2"},
      {"u d l r f b M E S", "u d l r f b M E S"},
      {"Uw Dw' Lw2 Rw Fw3 Bw2'", "u d' l2 r f' b2"},
      {"x y' z2 X Y' Z2", "X Y' Z2 X Y' Z2"},
      {"(R U R' U')2", "R U R' U' R U R' U'"},
      {"(R U)' (R U)2' (R)0 ()3", "U' R' U' R' U' R'"},
      {"[R, U]", "R U R' U'"},
      {"[R: U]", "R U R'"},
      {"[R U: [F, D2]]", "R U F D2 F' D2 U' R'"},
      {"[[R, U], F]", "R U R' U' F U R U' R' F'"},
      {"[R, U]2 [R: U]'", "R U R' U' R U R' U' R U' R'"},
      {"R // right\nU\t\r\nF", "R U F"},
      {"(R (U F)2)2", "R U F U F R U F U F"},
  };
  for (Row const& row : kRows) EXPECT_EQ(parsed(row.text), row.expected) << row.text;
}

TEST(Parse, NamesTheColumnAndWhatIsThere) {
  // Columns start at 1 and count characters, not bytes: in the row with U+2019 before Q, the mark
  // takes three bytes but one column, so Q is at column 4. An unclosed bracket is reported where
  // it opens, a missing separator where the bracket closes.
  static const Row kRows[] = {
      {"R U Q", "column 5: unexpected 'Q' (no move has this letter)"},
      {"R''", "column 3: unexpected \"'\" (a mark follows a move, its amount or a group, once)"},
      {"R'2", "column 3: unexpected '2' (an amount follows its move or group directly)"},
      {"R 2", "column 3: unexpected '2' (an amount follows its move or group directly)"},
      {"2R", "column 1: unexpected '2' (an amount follows its move or group directly)"},
      {"Mw", "column 2: unexpected 'w' (w follows one of U D L R F B)"},
      {"rw", "column 2: unexpected 'w' (w follows one of U D L R F B)"},
      {"R2w", "column 3: unexpected 'w' (w follows one of U D L R F B)"},
      {"[R U]", "column 5: unexpected ']' (the '[' at column 1 has no ',' or ':')"},
      {"[R, U, F]", "column 6: unexpected ',' (the '[' at column 1 has its separator already)"},
      {"[R: U: F]", "column 6: unexpected ':' (the '[' at column 1 has its separator already)"},
      {"(R U", "column 1: '(' is never closed"},
      {"F [R, U", "column 3: '[' is never closed"},
      {"R U)", "column 4: unexpected ')' (no '(' is open)"},
      {"R]", "column 2: unexpected ']' (no '[' is open)"},
      {"R, U", "column 2: unexpected ',' (outside [ ])"},
      {"(R, U)", "column 3: unexpected ',' (the '(' at column 1 is still open)"},
      {"[R, U)", "column 6: unexpected ')' (the '[' at column 1 is still open)"},
      {"R / U", "column 3: unexpected '/'"},
      {"\u2019R", "column 1: unexpected '\u2019' (a mark follows a move, its amount or a group, once)"},
      {"R\u00e9", "column 2: unexpected '\u00e9'"},
      {"R\u2019 Q", "column 4: unexpected 'Q' (no move has this letter)"},
      {"R \x01", "column 3: unexpected U+0001"},
      {"R \xff", "column 3: unexpected byte 0xFF"},
  };
  for (Row const& row : kRows) EXPECT_EQ(parsed(row.text), std::string("error: ") + row.expected) << row.text;
}

TEST(Parse, BoundsItsExpansionAndNesting) {
  // The limit itself is still accepted: 1 x 100000 moves here, 2 x 50000 in the next line.
  EXPECT_EQ(zelmo::parse("(R)100000").size(), zelmo::kMaxParsedMoves);
  EXPECT_EQ(zelmo::parse("(R U)50000").size(), zelmo::kMaxParsedMoves);
  // These cross the limit by one move, by nesting (2 x 1000 x 51 = 102000, though the inner group
  // fits), by a count too large for 64 bits, and by a total of 1 + 100000 where the group alone
  // would fit.
  for (char const* huge : {"(R)100001", "((R U)1000)51", "(R)99999999999999999999999", "R (R)100000"}) {
    EXPECT_EQ(parsed(huge).substr(0, 13), "error: column") << huge;
    EXPECT_NE(parsed(huge).find("the algorithm grows beyond 100000 moves"), std::string::npos) << huge;
  }
  // Commutators double: twenty deep would be a million moves.
  std::string doubling = "R";
  // Each level turns n moves into 2n + 2, so 15 levels give 98302 moves and the 16th gives 196606.
  // Twenty brackets are well within kMaxNesting, so the refusal has to come from the size.
  for (int i = 0; i < 20; ++i) doubling = "[" + doubling + ", U]";
  EXPECT_NE(parsed(doubling).find("grows beyond"), std::string::npos);

  std::string const deepest = std::string(zelmo::kMaxNesting, '(') + "R" + std::string(zelmo::kMaxNesting, ')');
  EXPECT_EQ(parsed(deepest), "R");
  // One more bracket puts the innermost '(' at column 101, and that is the one the message names.
  EXPECT_EQ(parsed("(" + deepest + ")"),
            "error: column 101: brackets nested deeper than " + std::to_string(zelmo::kMaxNesting));
}

TEST(Notation, NameListsAreCheckedFirst) {
  std::vector<std::string> const names{"R", "x", "U"};
  std::string const message = "invalid move name 'x' at index 1";
  // Returns an empty string when nothing is thrown, so a call that accepts the bad list shows up
  // as a mismatch.
  auto message_of = [](auto call) {
    try {
      call();
    } catch (std::invalid_argument const& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(message_of([&] { zelmo::to_text(names); }), message);
  EXPECT_EQ(message_of([&] { zelmo::invert(names); }), message);
  EXPECT_EQ(message_of([&] { zelmo::simplify(names); }), message);
  // apply_moves reports an unknown name with std::out_of_range, so this message shows that apply
  // checks the list itself. Text may say x or R2', but a list must hold exact move names; its
  // index starts at 0.
  EXPECT_EQ(message_of([&] { zelmo::apply(Cube(), names); }), message);
  EXPECT_EQ(message_of([&] { zelmo::apply(Cube(), std::vector<std::string>{"R2'"}); }),
            "invalid move name 'R2'' at index 0");
  // Text and names agree.
  EXPECT_EQ(zelmo::to_text("RU2 (F')2"), "R U2 F' F'");
  EXPECT_EQ(zelmo::to_text(std::vector<std::string>{}), "");
}

TEST(Notation, InvertUndoes) {
  // The order is reversed and each move inverted; a half turn is its own inverse. Text is parsed
  // first, so x comes back as X'.
  static const Row kRows[] = {
      {"R U2 F'", "F U2 R'"}, {"", ""}, {"x M' r2", "r2 M X'"}, {"[R, U]", "U R U' R'"}};
  for (Row const& row : kRows) EXPECT_EQ(zelmo::to_text(zelmo::invert(row.text)), row.expected) << row.text;
  std::mt19937 rng(5);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<std::string> moves;
    for (int i = 0; i < 25; ++i) moves.push_back(all_moves()[rng() % all_moves().size()].name);
    Cube const start = scrambled(static_cast<uint32_t>(trial));
    EXPECT_EQ(raw(zelmo::apply(zelmo::apply(start, moves), zelmo::invert(moves))), raw(start));
    // Compares names, not cubes: inverting twice must restore the same spelling, R2 included.
    EXPECT_EQ(zelmo::invert(zelmo::invert(moves)), moves);
  }
}

TEST(Notation, SimplifyMergesRunsOfOneAxis) {
  // Moves on one axis commute, so turns of the same letter add up modulo 4 across a run: R L R is
  // R2 L. A run that cancels joins its neighbours, as in R F U U' F' R', where F then meets F' and
  // R meets R'. A letter that drops to zero loses its place, hence R L from L L' R U U' L.
  // Different letters are never combined, so R M' r l X L' stays as it is.
  static const Row kRows[] = {
      {"R U U' R'", ""},
      {"R L R", "R2 L"},
      {"R R R R", ""},
      {"R U2 U2 R", "R2"},
      {"U D E u d Y U'", "D E u d Y"},
      {"R M' r l X L'", "R M' r l X L'"},
      {"F B S f b Z F' B' S' f' b' Z'", ""},
      {"L L' R U U' L", "R L"},
      {"R F U U' F' R'", ""},
      {"R U R' U'", "R U R' U'"},
      {"R2 R2' R", "R"},
      {"x X X X", ""},
  };
  for (Row const& row : kRows) EXPECT_EQ(zelmo::to_text(zelmo::simplify(row.text)), row.expected) << row.text;
  // Moves from few layers, so that runs are long and often cancel.
  static char const* const kFew[] = {"R", "L'", "R2", "M", "U", "D2", "U'", "E", "F", "B'"};
  std::mt19937 rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<std::string> moves;
    for (int i = 0; i < 30; ++i) moves.push_back(kFew[rng() % std::size(kFew)]);
    std::vector<std::string> const shorter = zelmo::simplify(moves);
    EXPECT_LE(shorter.size(), moves.size());
    EXPECT_EQ(raw(zelmo::apply(Cube(), shorter)), raw(zelmo::apply(Cube(), moves))) << zelmo::to_text(moves);
    // A second pass must find nothing left to merge, which would fail if a cancelled run left two
    // runs of one axis side by side.
    EXPECT_EQ(zelmo::simplify(shorter), shorter) << zelmo::to_text(moves);
  }
}

TEST(Notation, ApplyIsParseThenApplyMoves) {
  Cube start = scrambled(2);
  // The expected side is expanded by hand and turned move by move, so it does not depend on how
  // parse handles groups and conjugates.
  EXPECT_EQ(raw(zelmo::apply(start, "(R U R' U')3 [F: R]")),
            raw(turn(start, "R U R' U' R U R' U' R U R' U' F R F'")));
  EXPECT_EQ(raw(zelmo::apply(start, std::vector<std::string>{"M2", "X"})), raw(start.apply_moves({"M2", "X"})));
  EXPECT_EQ(raw(zelmo::apply(start, zelmo_test::kTwentyMoves)), raw(turn(start, zelmo_test::kTwentyMoves)));
  EXPECT_THROW(zelmo::apply(start, "R Q"), std::invalid_argument);
}

}  // namespace
