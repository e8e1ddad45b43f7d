// Internal to the solver: a file holding tables that take long to build.
//
// The file is a header (a magic text, the format version, a fingerprint of
// the tables it was built from, each block's size, a checksum of the
// blocks) and then the blocks, byte for byte. A reader gets the blocks only
// when every part of that agrees and the size is exact; a writer writes a
// temporary file beside the final one and renames it into place, so that
// no reader sees half a file, and removes it when it does not finish.

#ifndef ZELMO_TOOLKIT_SOLVER_TABLE_FILE_H_
#define ZELMO_TOOLKIT_SOLVER_TABLE_FILE_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace zelmo::solver {

using Block = std::vector<uint8_t>;

// A checksum of the bytes, changing with any change to any of them.
uint64_t checksum(std::span<uint8_t const> bytes, uint64_t seed = 0);

// The blocks of `file`, when it is a table file of this format with this
// fingerprint and intact; nothing when it is missing, unreadable, of another
// version or fingerprint, cut short, too long or corrupt.
std::optional<std::vector<Block>> read_table_file(std::filesystem::path const& file, uint64_t fingerprint);

class TableFileWriter {
 public:
  // Creates the temporary file beside `file`. Throws
  // std::filesystem::filesystem_error when it cannot, or when `file` is a
  // folder (which no file can replace).
  explicit TableFileWriter(std::filesystem::path file);
  ~TableFileWriter();
  TableFileWriter(TableFileWriter const&) = delete;
  TableFileWriter& operator=(TableFileWriter const&) = delete;

  // Writes the blocks and renames the file into place. Throws
  // std::filesystem::filesystem_error when either fails (the temporary file
  // is then removed).
  void commit(std::span<Block const* const> blocks, uint64_t fingerprint);

 private:
  std::filesystem::path file_, temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_TABLE_FILE_H_
