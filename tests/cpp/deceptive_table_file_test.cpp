// A table file that passes every check but holds made-up tables may slow
// solve, or hide solutions from it below 20 turns, but solve must neither
// fail nor return a wrong answer, nor leave a cube unsolved at 20 turns or
// more. Each test needs a process of its own (ctest runs each so):
// the file's tables stay for the rest of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "notation.h"
#include "scramble.h"
#include "solver.h"
#include "solver/exact_tables.h"

namespace {

namespace fs = std::filesystem;
using namespace zelmo::solver;

// Puts made-up pair tables in place of the first build, as a file gives
// them: make_block(i, size) for each block of a table file, all of which
// are returned.
std::vector<Block> install_pair_tables(std::function<Block(std::size_t, std::size_t)> const& make_block) {
  std::vector<Block> blocks;
  tables([&](Tables& fresh) {
    std::vector<std::size_t> sizes = fresh.depth_bytes();
    std::vector<Depths*> const depths = fresh.depths();
    for (std::size_t size : exact_table_block_sizes()) sizes.push_back(size);
    for (std::size_t i = 0; i < sizes.size(); ++i) blocks.push_back(make_block(i, sizes[i]));
    for (std::size_t i = 0; i < depths.size(); ++i) *depths[i] = Depths::from_packed(blocks[i]);
    return true;
  });
  EXPECT_FALSE(blocks.empty()) << "the tables were built before: run each test in a process of its own";
  return blocks;
}

// Installs made-up tables: the pair tables as above, then the exact tables
// from a file, which must be taken.
void prepare_with(std::function<Block(std::size_t, std::size_t)> const& make_block) {
  std::vector<Block> const blocks = install_pair_tables(make_block);
  ASSERT_FALSE(blocks.empty());
  fs::path const file = fs::temp_directory_path() / ("zelmo-deceptive-" + std::to_string(std::random_device{}()) + ".bin");
  std::vector<Block const*> views;
  for (Block const& b : blocks) views.push_back(&b);
  TableFileWriter(file).commit(views, tables().fingerprint());
  zelmo::prepare(file);
  std::uintmax_t size = 40 + 8 * blocks.size();
  for (Block const& b : blocks) size += b.size();
  EXPECT_EQ(fs::file_size(file), size) << "the made-up file was rebuilt, so nothing here was tested";
  fs::remove(file);
}

void expect_solved_or_none(Cube const& cube, char const* what) {
  try {
    std::vector<std::string> moves = zelmo::solve(cube, {.max_length = 21, .timeout = std::chrono::milliseconds(20)});
    EXPECT_TRUE(Cube(cube).apply_moves(moves).isSolved()) << what;
    EXPECT_LE(moves.size(), 21u);
  } catch (zelmo::NoSolution const&) {
  }
}

TEST(DeceptiveTableFile, RandomTablesInOneClass) {
  std::mt19937_64 rng(3);
  std::size_t const pair_tables = Tables{}.depths().size();
  prepare_with([&](std::size_t i, std::size_t size) {
    Block block(size);
    for (uint8_t& byte : block) byte = static_cast<uint8_t>(rng());
    // Every other exact block is a class table: class 0, random symmetries.
    if (i >= pair_tables && (i - pair_tables) % 2 == 0) {
      for (std::size_t b = 0; b < block.size(); ++b) block[b] = b % 4 == 0 ? block[b] & 15 : 0;
    }
    return block;
  });
  for (uint64_t seed = 0; seed < 20; ++seed) expect_solved_or_none(zelmo::random_cube(seed), "a random cube");
}

// Every bound 0: a cube outside H must not be taken for one in it, nor an
// unsolved one for solved.
TEST(DeceptiveTableFile, ZeroTables) {
  prepare_with([](std::size_t, std::size_t size) { return Block(size, 0); });
  Cube const superflip = Cube().apply_moves(zelmo::parse("U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2"));
  expect_solved_or_none(superflip, "the superflip");
  expect_solved_or_none(Cube().apply_moves(zelmo::parse("R U2 R' U' R U' R' L' U2 L U L' U L")), "a last-layer case");
  for (uint64_t seed = 1; seed < 4; ++seed) expect_solved_or_none(zelmo::random_cube(seed), "a random cube");
}

// Every bound at its highest: each search soon gives up, yet every cube
// has a solution of 20 turns, so solve must still solve each one.
TEST(DeceptiveTableFile, HighestBoundsLeaveNoCubeUnsolved) {
  install_pair_tables([](std::size_t, std::size_t size) { return Block(size, 0xff); });
  for (uint64_t seed = 0; seed < 3; ++seed) {
    Cube const cube = zelmo::random_cube(seed);
    std::vector<std::string> const moves = zelmo::solve(cube, {.max_length = 20, .timeout = std::nullopt});
    EXPECT_TRUE(Cube(cube).apply_moves(moves).isSolved()) << "random_cube(" << seed << ")";
    EXPECT_LE(moves.size(), 20u);
  }
}

}  // namespace
