// The solver's table file: what is written is read back, and a file that is
// not exactly what was written (or was written for other tables) is not.

#include "solver/table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zelmo::solver::Block;
using zelmo::solver::read_table_file;
using zelmo::solver::TableFileWriter;

constexpr uint64_t kFingerprint = 0x1234;

std::string changed(std::string s, std::size_t at) {
  s.at(at) = static_cast<char>(s.at(at) ^ 0x41);
  return s;
}

class TableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("zelmo-table-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "tables.bin";
  }
  void TearDown() override { fs::remove_all(folder_); }

  void write(std::vector<Block> const& blocks) {
    std::vector<Block const*> views;
    for (Block const& b : blocks) views.push_back(&b);
    TableFileWriter(file_).commit(views, kFingerprint);
  }

  std::string bytes() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void set_bytes(std::string const& contents) const { std::ofstream(file_, std::ios::binary) << contents; }

  // Only the final file is left: no temporary file beside it.
  std::size_t files_in_folder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_, file_;
  std::vector<Block> const blocks_{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {42}};
};

TEST_F(TableFileTest, WhatIsWrittenIsReadBack) {
  write(blocks_);
  EXPECT_EQ(read_table_file(file_, kFingerprint), blocks_);
  EXPECT_EQ(files_in_folder(), 1u);
  write({{9, 9}});  // a later file replaces the earlier
  EXPECT_EQ(read_table_file(file_, kFingerprint), (std::vector<Block>{{9, 9}}));
}

TEST_F(TableFileTest, AnyOtherFileIsNotRead) {
  write(blocks_);
  std::string const good = bytes();
  static const struct {
    char const* what;
    std::function<std::string(std::string)> change;
  } kChanges[] = {
      {"the magic", [](std::string s) { return changed(s, 0); }},
      {"the format", [](std::string s) { return changed(s, 16); }},
      {"a block size", [](std::string s) { return changed(s, 40); }},
      {"a data byte", [](std::string s) { return changed(s, s.size() - 3); }},
      {"the last byte", [](std::string s) { return changed(s, s.size() - 1); }},
      {"cut short", [](std::string s) { return s.substr(0, s.size() - 1); }},
      {"cut to the header", [](std::string s) { return s.substr(0, 20); }},
      {"a byte more", [](std::string s) { return s + '\0'; }},
      {"empty", [](std::string) { return std::string(); }},
  };
  for (auto const& c : kChanges) {
    set_bytes(c.change(good));
    EXPECT_FALSE(read_table_file(file_, kFingerprint)) << c.what;
  }
  set_bytes(good);
  EXPECT_FALSE(read_table_file(file_, kFingerprint + 1)) << "another fingerprint";
  EXPECT_FALSE(read_table_file(folder_ / "missing.bin", kFingerprint)) << "a missing file";
  EXPECT_FALSE(read_table_file(folder_, kFingerprint)) << "a folder";
}

TEST_F(TableFileTest, AWriterThatCannotWriteItsFileThrowsAndOneThatDoesNotFinishLeavesNothing) {
  try {
    TableFileWriter writer(folder_ / "no such folder" / "tables.bin");
    FAIL() << "no error";
  } catch (fs::filesystem_error const& e) {
    EXPECT_EQ(e.path1(), folder_ / "no such folder" / "tables.bin");
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
  fs::create_directory(folder_ / "a folder");
  try {
    TableFileWriter writer(folder_ / "a folder");
    FAIL() << "no error for a folder";
  } catch (fs::filesystem_error const& e) {
    EXPECT_EQ(e.code(), std::errc::is_a_directory);
  }
  fs::remove(folder_ / "a folder");
  { TableFileWriter unfinished(file_); }
  EXPECT_EQ(files_in_folder(), 0u);
}

}  // namespace
