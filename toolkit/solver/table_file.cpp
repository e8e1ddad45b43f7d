#include "solver/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace zelmo::solver {
namespace {

// Read back as one number, the magic also tells a file of the other byte order.
constexpr std::array<char, 16> kMagic{'z', 'e', 'l', 'm', 'o', ' ', 't', 'a', 'b', 'l', 'e', 's', 1, 2, 3, 4};
constexpr uint32_t kFormat = 1;

uint64_t checksum_of(std::span<Block const* const> blocks) {
  uint64_t sum = 0;
  for (Block const* block : blocks) sum = checksum(*block, sum);
  return sum;
}

[[noreturn]] void fail(char const* what, std::filesystem::path const& file, int error) {
  throw std::filesystem::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor const&) = delete;
  Descriptor& operator=(Descriptor const&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool read_exactly(int fd, void* into, std::size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    ssize_t const got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// A temporary name in the folder of `file`: short, whatever its own length.
std::filesystem::path temporary_beside(std::filesystem::path const& file) {
  std::random_device entropy;
  char name[32];
  std::snprintf(name, sizeof name, ".zelmo-%08x%08x", entropy(), entropy());
  return file.parent_path() / name;
}

// Creates `path` for writing ("x": only when it does not exist, so that
// writers never share a temporary file or write through a link).
std::FILE* create_new(std::filesystem::path const& path) { return std::fopen(path.c_str(), "wbx"); }

}  // namespace

BlockChecksum::BlockChecksum(std::size_t block_size, uint64_t seed)
    : h_(seed ^ (0x9E3779B97F4A7C15ull * (block_size + 1))) {}

void BlockChecksum::add(std::span<uint8_t const> piece) {
  std::size_t i = 0;
  for (; i + 8 <= piece.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, piece.data() + i, sizeof word);
    h_ = (h_ ^ word) * 0xFF51AFD7ED558CCDull;
    h_ ^= h_ >> 29;
  }
  for (; i < piece.size(); ++i) h_ = (h_ ^ piece[i]) * 0xC4CEB9FE1A85EC53ull;
}

uint64_t BlockChecksum::sum() const { return h_ ^ h_ >> 31; }

uint64_t checksum(std::span<uint8_t const> bytes, uint64_t seed) {
  BlockChecksum sum(bytes.size(), seed);
  sum.add(bytes);
  return sum.sum();
}

bool header_fits(TableFileHeader const& header, uint64_t fingerprint, std::span<std::size_t const> sizes) {
  return header.magic == kMagic && header.format == kFormat && header.fingerprint == fingerprint &&
         header.blocks == sizes.size();
}

bool sizes_agree(std::span<uint64_t const> claimed, std::span<std::size_t const> sizes, uint64_t file_size) {
  uint64_t total = sizeof(TableFileHeader) + sizes.size() * sizeof(uint64_t);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (claimed[i] != sizes[i]) return false;
    total += sizes[i];
  }
  return total == file_size;
}

void require_regular_or_missing(std::filesystem::path const& file) {
  struct stat status;
  if (::stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return;
  if (S_ISDIR(status.st_mode)) fail("the solver's table file is a folder", file, EISDIR);
  fail("the solver's table file is not a regular file", file, EINVAL);
}

std::optional<std::vector<Block>> read_table_file(std::filesystem::path const& file, uint64_t fingerprint,
                                                  std::span<std::size_t const> sizes) {
  Descriptor const in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status;
  if (in.get() < 0 || ::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  TableFileHeader header{};
  if (!read_exactly(in.get(), &header, sizeof header) || !header_fits(header, fingerprint, sizes)) return std::nullopt;
  std::vector<uint64_t> claimed(sizes.size());
  if (!read_exactly(in.get(), claimed.data(), claimed.size() * sizeof(uint64_t)) ||
      !sizes_agree(claimed, sizes, static_cast<uint64_t>(status.st_size))) {
    return std::nullopt;
  }
  std::vector<Block> blocks(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    blocks[i].resize(sizes[i]);
    if (!read_exactly(in.get(), blocks[i].data(), sizes[i])) return std::nullopt;
  }
  char more;
  if (::read(in.get(), &more, 1) != 0) return std::nullopt;
  std::vector<Block const*> views;
  for (Block const& block : blocks) views.push_back(&block);
  if (checksum_of(views) != header.checksum) return std::nullopt;
  return blocks;
}

TableFileWriter::TableFileWriter(std::filesystem::path file) : file_(std::move(file)) {
  require_regular_or_missing(file_);
  // A file created and removed at once: a place that cannot be written
  // fails before the work of building, which leaves nothing behind if it
  // is interrupted.
  std::filesystem::path const probe = temporary_beside(file_);
  std::FILE* stream = create_new(probe);
  if (!stream) fail("cannot create a temporary file beside the solver's table file", file_, errno);
  std::fclose(stream);
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
}

void TableFileWriter::commit(std::span<Block const* const> blocks, uint64_t fingerprint) const {
  std::filesystem::path const temporary = temporary_beside(file_);
  std::FILE* stream = create_new(temporary);
  if (!stream) fail("cannot create a temporary file beside the solver's table file", file_, errno);
  TableFileHeader header{kMagic, kFormat, static_cast<uint32_t>(blocks.size()), fingerprint, checksum_of(blocks)};
  bool written = std::fwrite(&header, sizeof header, 1, stream) == 1;
  for (Block const* block : blocks) {
    uint64_t const size = block->size();
    written = written && std::fwrite(&size, sizeof size, 1, stream) == 1;
  }
  for (Block const* block : blocks) {
    // An empty block has no data to point at, which fwrite may not be given.
    written = written && (block->empty() || std::fwrite(block->data(), 1, block->size(), stream) == block->size());
  }
  int const error = errno;
  bool const closed = std::fclose(stream) == 0;
  auto remove_and_fail = [&](char const* what, int code) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    fail(what, file_, code);
  };
  if (!closed || !written) remove_and_fail("cannot write the solver's table file", written ? errno : error);
  try {
    require_regular_or_missing(file_);
  } catch (std::filesystem::filesystem_error const& e) {
    remove_and_fail("the solver's table file is not a regular file", e.code().value());
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, file_, renamed);
  if (renamed) remove_and_fail("cannot rename the solver's table file into place", renamed.value());
}

}  // namespace zelmo::solver
