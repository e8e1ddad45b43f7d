// The solver's table file: what is written is read back, and a file that is
// not exactly what was written (or was written for other tables) is not.

#include "solver/table_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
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

  std::optional<std::vector<Block>> read(fs::path const& file, uint64_t fingerprint = kFingerprint) const {
    return read_table_file(file, fingerprint, sizes_);
  }

  fs::path folder_, file_;
  std::vector<Block> const blocks_{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {42}};
  std::vector<std::size_t> const sizes_{11, 0, 1};
};

// The most memory the process has held, in bytes.
std::size_t peak_memory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

template <class Writing>
void expect_refused(Writing writing, std::errc error, char const* what) {
  try {
    writing();
    ADD_FAILURE() << "no error for " << what;
  } catch (fs::filesystem_error const& e) {
    EXPECT_EQ(e.code(), error) << what;
  }
}

TEST_F(TableFileTest, WhatIsWrittenIsReadBack) {
  write(blocks_);
  EXPECT_EQ(read(file_), blocks_);
  EXPECT_EQ(files_in_folder(), 1u);
  write({{9, 9}});  // a later file replaces the earlier
  EXPECT_EQ(read_table_file(file_, kFingerprint, std::vector<std::size_t>{2}), (std::vector<Block>{{9, 9}}));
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
    EXPECT_FALSE(read(file_)) << c.what;
  }
  set_bytes(good);
  EXPECT_FALSE(read(file_, kFingerprint + 1)) << "another fingerprint";
  EXPECT_FALSE(read_table_file(file_, kFingerprint, std::vector<std::size_t>{11, 1, 0})) << "other sizes";
  EXPECT_FALSE(read_table_file(file_, kFingerprint, std::vector<std::size_t>{11, 0})) << "fewer blocks";
  EXPECT_FALSE(read(folder_ / "missing.bin")) << "a missing file";
  EXPECT_FALSE(read(folder_)) << "a folder";
}

TEST_F(TableFileTest, ClaimedSizesAreCheckedBeforeAnythingIsAllocated) {
  write(blocks_);
  std::string claiming = bytes();
  uint64_t const huge = uint64_t{1} << 30;
  std::memcpy(&claiming[40], &huge, sizeof huge);  // the first block's size
  set_bytes(claiming);
  std::size_t const before = peak_memory();
  EXPECT_FALSE(read_table_file(file_, kFingerprint, std::vector<std::size_t>{huge, 0, 1}));
  EXPECT_LT(peak_memory() - before, huge / 4) << "a block the file's size cannot hold was allocated";
}

TEST_F(TableFileTest, OnlyRegularFilesAreReplaced) {
  fs::path const fifo = folder_ / "a fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(read(fifo));
  expect_refused([&] { zelmo::solver::require_regular_or_missing(fifo); }, std::errc::invalid_argument, "a FIFO");
  expect_refused([&] { TableFileWriter{fifo}; }, std::errc::invalid_argument, "a FIFO");
  // One that takes the place while the tables are built.
  TableFileWriter const writer(file_);
  ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
  std::vector<Block const*> views{&blocks_[0]};
  expect_refused([&] { writer.commit(views, kFingerprint); }, std::errc::invalid_argument, "a FIFO made meanwhile");
  EXPECT_TRUE(fs::is_fifo(file_));
  EXPECT_EQ(files_in_folder(), 2u);
}

TEST_F(TableFileTest, ANameAsLongAsTheFolderAllowsIsWritten) {
  file_ = folder_ / std::string(250, 'n');
  write(blocks_);
  EXPECT_EQ(read(file_), blocks_);
  EXPECT_EQ(files_in_folder(), 1u);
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
  expect_refused([&] { TableFileWriter{folder_ / "a folder"}; }, std::errc::is_a_directory, "a folder");
  fs::remove(folder_ / "a folder");
  // Checked, never committed (the build was interrupted): nothing is left.
  { TableFileWriter const unfinished(file_); }
  EXPECT_EQ(files_in_folder(), 0u);
}

}  // namespace
