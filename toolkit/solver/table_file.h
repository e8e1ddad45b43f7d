// Internal to the solver: a file holding tables that take long to build.
//
// The file is a header (a magic text, the format version, a fingerprint of
// the tables it was built from, each block's size, a checksum of the
// blocks) and then the blocks, byte for byte. A reader gets the blocks only
// when every part of that agrees and the size is exact; a writer writes a
// temporary file beside the final one and renames it into place, so that
// no reader sees half a file, and removes it when it does not finish. Only
// regular files are read or replaced.

#ifndef ZELMO_TOOLKIT_SOLVER_TABLE_FILE_H_
#define ZELMO_TOOLKIT_SOLVER_TABLE_FILE_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace zelmo::solver {

using Block = std::vector<uint8_t>;

// A checksum of the bytes, changing with any change to any of them.
uint64_t checksum(std::span<uint8_t const> bytes, uint64_t seed = 0);

// checksum() of a block of `block_size` bytes given in pieces, each but the
// last a whole number of 8-byte words: the same sum, for readers that
// check pieces as they arrive.
class BlockChecksum {
 public:
  BlockChecksum(std::size_t block_size, uint64_t seed);
  void add(std::span<uint8_t const> piece);
  uint64_t sum() const;

 private:
  uint64_t h_;
};

// The file's layout, for readers that place the blocks themselves
// (optimal/table_read.h): this header, each block's size as 8 bytes, then
// the blocks.
struct TableFileHeader {
  std::array<char, 16> magic;
  uint32_t format;
  uint32_t blocks;
  uint64_t fingerprint;
  uint64_t checksum;  // of the blocks in order, each seeded with the sum before
};

// Whether `header` is of this format and fingerprint, with as many blocks
// as `sizes`.
bool header_fits(TableFileHeader const& header, uint64_t fingerprint, std::span<std::size_t const> sizes);

// Whether the block sizes the file gives (`claimed`) are `sizes`, and the
// file's size is that of such a file.
bool sizes_agree(std::span<uint64_t const> claimed, std::span<std::size_t const> sizes, uint64_t file_size);

// Throws std::filesystem::filesystem_error (EISDIR for a folder, EINVAL for
// anything else) when `file` exists and is not a regular file or a link to
// one: a device, a FIFO or a socket is neither read nor replaced.
void require_regular_or_missing(std::filesystem::path const& file);

// The blocks of `file`, when it is a regular file of this format with this
// fingerprint, blocks of exactly `sizes` and intact; nothing when it is
// missing, unreadable, of another kind, version or fingerprint, cut short,
// too long or corrupt. Every size is checked against `sizes` and the file's
// own before anything is allocated; the file is opened without blocking
// (a FIFO put in its place gives nothing at once).
std::optional<std::vector<Block>> read_table_file(std::filesystem::path const& file, uint64_t fingerprint,
                                                  std::span<std::size_t const> sizes);

// Writes a table file through a temporary file beside it (a short name, so
// that any name the folder allows works), created only when the blocks are
// ready and removed on every failure.
class TableFileWriter {
 public:
  // Checks that `file` can be written, leaving nothing behind: throws
  // std::filesystem::filesystem_error as require_regular_or_missing does, or
  // when no file can be created in its folder.
  explicit TableFileWriter(std::filesystem::path file);

  // Writes the blocks and renames the file into place. Throws
  // std::filesystem::filesystem_error when either fails, or when a file
  // that is not regular has taken the place meanwhile.
  void commit(std::span<Block const* const> blocks, uint64_t fingerprint) const;

 private:
  std::filesystem::path file_;
};

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_TABLE_FILE_H_
