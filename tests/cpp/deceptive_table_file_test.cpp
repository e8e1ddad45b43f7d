// A table file that passes every check but holds made-up tables (all in
// one class, random distances) may slow solve or hide solutions from it,
// but solve must neither fail nor return a wrong answer. Its own process:
// the file's tables stay for the rest of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "scramble.h"
#include "solver.h"
#include "solver/exact_tables.h"

namespace {

namespace fs = std::filesystem;
using namespace zelmo::solver;

TEST(DeceptiveTableFile, SolveStaysSafe) {
  std::mt19937_64 rng(3);
  auto random_block = [&rng](std::size_t size) {
    Block block(size);
    for (uint8_t& byte : block) byte = static_cast<uint8_t>(rng());
    return block;
  };
  Tables const& t = tables();
  std::vector<Block> blocks;
  for (std::size_t size : t.depth_bytes()) blocks.push_back(random_block(size));
  std::vector<std::size_t> const exact = exact_table_block_sizes();
  for (std::size_t i = 0; i < exact.size(); ++i) {
    // Even blocks are class tables: class 0, random symmetries.
    Block block = random_block(exact[i]);
    if (i % 2 == 0) {
      for (std::size_t b = 0; b < block.size(); ++b) block[b] = b % 4 == 0 ? block[b] & 15 : 0;
    }
    blocks.push_back(std::move(block));
  }
  fs::path const file = fs::temp_directory_path() / ("zelmo-deceptive-" + std::to_string(std::random_device{}()) + ".bin");
  std::vector<Block const*> views;
  for (Block const& b : blocks) views.push_back(&b);
  TableFileWriter(file).commit(views, t.fingerprint());
  zelmo::prepare(file);
  EXPECT_EQ(fs::file_size(file), [&] {
    std::uintmax_t size = 0;
    for (Block const& b : blocks) size += b.size();
    return size;
  }() + 40 + 8 * blocks.size()) << "the made-up file was rebuilt, so nothing here was tested";
  fs::remove(file);

  for (uint64_t seed = 0; seed < 20; ++seed) {
    Cube const cube = zelmo::random_cube(seed);
    try {
      std::vector<std::string> moves = zelmo::solve(cube, {.max_length = 21, .timeout = std::chrono::milliseconds(20)});
      EXPECT_TRUE(Cube(cube).apply_moves(moves).isSolved()) << "seed " << seed;
      EXPECT_LE(moves.size(), 21u);
    } catch (zelmo::NoSolution const&) {
    }
  }
}

}  // namespace
