#include "solver/table_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace zelmo::solver {
namespace {

// Read back as one number, the magic also tells a file of the other byte order.
constexpr std::array<char, 16> kMagic{'z', 'e', 'l', 'm', 'o', ' ', 't', 'a', 'b', 'l', 'e', 's', 1, 2, 3, 4};
constexpr uint32_t kFormat = 1;
// Larger headers or files than these are not ours.
constexpr uint32_t kMostBlocks = 64;
constexpr uint64_t kMostBytes = uint64_t{1} << 30;

struct Header {
  std::array<char, 16> magic;
  uint32_t format;
  uint32_t blocks;
  uint64_t fingerprint;
  uint64_t checksum;
};

uint64_t checksum_of(std::span<Block const* const> blocks) {
  uint64_t sum = 0;
  for (Block const* block : blocks) sum = checksum(*block, sum);
  return sum;
}

[[noreturn]] void fail(char const* what, std::filesystem::path const& file, int error) {
  throw std::filesystem::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

}  // namespace

uint64_t checksum(std::span<uint8_t const> bytes, uint64_t seed) {
  uint64_t h = seed ^ (0x9E3779B97F4A7C15ull * (bytes.size() + 1));
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0xC4CEB9FE1A85EC53ull;
  return h ^ h >> 31;
}

std::optional<std::vector<Block>> read_table_file(std::filesystem::path const& file, uint64_t fingerprint) {
  std::ifstream in(file, std::ios::binary);
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
  if (header.magic != kMagic || header.format != kFormat || header.fingerprint != fingerprint ||
      header.blocks > kMostBlocks) {
    return std::nullopt;
  }
  std::vector<uint64_t> sizes(header.blocks);
  if (!in.read(reinterpret_cast<char*>(sizes.data()), static_cast<std::streamsize>(sizes.size() * sizeof(uint64_t)))) {
    return std::nullopt;
  }
  uint64_t total = 0;
  for (uint64_t size : sizes) {
    total += size;
    if (size > kMostBytes || total > kMostBytes) return std::nullopt;
  }
  std::vector<Block> blocks(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    blocks[i].resize(sizes[i]);
    if (sizes[i] != 0 && !in.read(reinterpret_cast<char*>(blocks[i].data()), static_cast<std::streamsize>(sizes[i]))) {
      return std::nullopt;
    }
  }
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
  std::vector<Block const*> views;
  for (Block const& block : blocks) views.push_back(&block);
  if (checksum_of(views) != header.checksum) return std::nullopt;
  return blocks;
}

TableFileWriter::TableFileWriter(std::filesystem::path file) : file_(std::move(file)) {
  // The rename at the end would fail, after the work of building.
  std::error_code ignored;
  if (std::filesystem::is_directory(file_, ignored)) fail("the solver's table file is a folder", file_, EISDIR);
  // A fresh name each time, created only if it does not exist ("x"), so
  // that writers never share a temporary file or write through a link.
  std::random_device entropy;
  temporary_ = file_;
  temporary_ += ".tmp-" + std::to_string(entropy()) + std::to_string(entropy());
  stream_ = std::fopen(temporary_.c_str(), "wbx");
  if (!stream_) fail("cannot create a temporary file beside the solver's table file", file_, errno);
}

TableFileWriter::~TableFileWriter() {
  if (!stream_) return;
  std::fclose(stream_);
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

void TableFileWriter::commit(std::span<Block const* const> blocks, uint64_t fingerprint) {
  Header header{kMagic, kFormat, static_cast<uint32_t>(blocks.size()), fingerprint, checksum_of(blocks)};
  bool written = std::fwrite(&header, sizeof header, 1, stream_) == 1;
  for (Block const* block : blocks) {
    uint64_t const size = block->size();
    written = written && std::fwrite(&size, sizeof size, 1, stream_) == 1;
  }
  for (Block const* block : blocks) {
    // An empty block has no data to point at, which fwrite may not be given.
    written = written && (block->empty() || std::fwrite(block->data(), 1, block->size(), stream_) == block->size());
  }
  int const error = errno;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (std::fclose(stream) != 0 || !written) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    fail("cannot write the solver's table file", file_, written ? errno : error);
  }
  std::error_code renamed;
  std::filesystem::rename(temporary_, file_, renamed);
  if (renamed) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    fail("cannot rename the solver's table file into place", file_, renamed.value());
  }
}

}  // namespace zelmo::solver
