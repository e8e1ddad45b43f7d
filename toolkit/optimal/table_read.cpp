/*
 * Fills caller-provided blocks from a table file, several threads reading while the calling thread
 * checksums. The header and block sizes are checked first; only then are the blocks cut into
 * pieces, which threads claim through a shared counter and read at fixed offsets. Each piece's
 * state tells the calling thread when its bytes are there, so the checksum runs in file order
 * whatever order the reads end in. A false result can come after blocks were written, so their
 * contents count only on true.
 */
#include "optimal/table_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "solver/table_file.h"
#include "thread_crew.h"

namespace zelmo::optimal {
namespace {

struct ClosedOnExit {
  int fd;
  ~ClosedOnExit() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads at explicit offsets, so threads can share `fd` without moving a common file position. An
// end of file before `size` bytes is a failure; size 0 succeeds without a read, as an empty
// block's piece needs.
bool pread_exactly(int fd, void* into, std::size_t size, off_t at) {
  auto* to = static_cast<char*>(into);
  while (size > 0) {
    ssize_t const got = ::pread(fd, to, size, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

struct Piece {
  uint8_t* into;
  std::size_t size;
  off_t at;
  bool starts_block;
};

// kPending must stay 0: the state array starts out zeroed.
enum PieceState : int { kPending, kRead, kFailed };

struct Job {
  int fd;
  std::vector<Piece> pieces;
  std::unique_ptr<std::atomic<int>[]> state;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};

  // Reads the next piece no thread has taken; false when none is left.
  bool read_next() {
    std::size_t const i = next.fetch_add(1);
    if (i >= pieces.size()) return false;
    Piece const& p = pieces[i];
    // Stored only after the bytes are in place, so a thread that sees kRead may use them.
    state[i].store(pread_exactly(fd, p.into, p.size, p.at) ? kRead : kFailed);
    state[i].notify_all();
    return true;
  }
};

// The pieces of each block (an empty block has one, empty), in the file's
// order.
std::vector<Piece> pieces_of(std::span<std::size_t const> sizes, std::function<uint8_t*(std::size_t)> const& place,
                             off_t at, std::size_t piece_bytes) {
  std::vector<Piece> pieces;
  for (std::size_t b = 0; b < sizes.size(); ++b) {
    uint8_t* const data = place(b);
    // Rounded up: 10 bytes in pieces of 4 give 3 pieces, of 4, 4 and 2 bytes.
    std::size_t const n = std::max<std::size_t>(1, (sizes[b] + piece_bytes - 1) / piece_bytes);
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t const size = std::min(piece_bytes, sizes[b] - k * piece_bytes);
      pieces.push_back({data + k * piece_bytes, size, at, k == 0});
      at += static_cast<off_t>(size);
    }
  }
  return pieces;
}

// On the calling thread: each piece checksummed in order once read, the
// calling thread reading too while the next piece is not yet there.
bool checksum_as_read(Job& job, std::span<std::size_t const> sizes, uint64_t expected) {
  uint64_t sum = 0;
  std::size_t block = 0;
  std::optional<solver::BlockChecksum> running;
  for (std::size_t i = 0; i < job.pieces.size(); ++i) {
    while (job.state[i].load() == kPending) {
      // With nothing left to claim, piece i is already in another thread's hands, and that thread
      // sets its state even if the read fails, so the wait ends.
      if (!job.read_next()) job.state[i].wait(kPending);
    }
    if (job.state[i].load() == kFailed) return false;
    Piece const& p = job.pieces[i];
    if (p.starts_block) {
      if (running) sum = running->sum();
      // Each block's checksum starts from the sum of the one before, which ties the result to the
      // blocks' order.
      running.emplace(sizes[block++], sum);
    }
    running->add({p.into, p.size});
  }
  if (running) sum = running->sum();
  return sum == expected;
}

// Also covers the early return on a failed read: helpers then claim no further pieces.
struct StopOnExit {
  Job& job;
  ~StopOnExit() { job.stop = true; }
};

}  // namespace

bool read_table_file_into(std::filesystem::path const& file, uint64_t fingerprint, std::span<std::size_t const> sizes,
                          std::function<uint8_t*(std::size_t)> const& place, unsigned threads,
                          std::size_t piece_bytes) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the regular-file test then turns away.
  int const fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  ClosedOnExit const closed{fd};
  struct stat status;
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  solver::TableFileHeader header{};
  std::vector<uint64_t> claimed(sizes.size());
  std::size_t const header_bytes = sizeof header + claimed.size() * sizeof(uint64_t);
  uint64_t const total = static_cast<uint64_t>(status.st_size);
  if (!pread_exactly(fd, &header, sizeof header, 0) || !solver::header_fits(header, fingerprint, sizes) ||
      !pread_exactly(fd, claimed.data(), claimed.size() * sizeof(uint64_t), sizeof header) ||
      !solver::sizes_agree(claimed, sizes, total)) {
    return false;
  }

  Job job{fd, pieces_of(sizes, place, static_cast<off_t>(header_bytes), piece_bytes), {}};
  job.state = std::make_unique<std::atomic<int>[]>(job.pieces.size());
  bool intact = false;
  struct Check {
    Job* job;
    std::span<std::size_t const> sizes;
    uint64_t expected;
    bool* intact;
  } const check{&job, sizes, header.checksum, &intact};
  auto const part = [](void const* shared, std::size_t helper) noexcept {
    auto const& c = *static_cast<Check const*>(shared);
    if (helper > 0) {
      while (!c.job->stop.load(std::memory_order_relaxed) && c.job->read_next()) {
      }
      return;
    }
    StopOnExit const stop{*c.job};
    *c.intact = checksum_as_read(*c.job, c.sizes, c.expected);
  };
  std::size_t const helpers = std::min<std::size_t>(std::max(threads, 1u), job.pieces.size()) - 1;
  detail::run_with_helpers(part, &check, helpers);
  char more;
  // A byte at the size first seen would mean that the file has grown since.
  return intact && ::pread(fd, &more, 1, static_cast<off_t>(total)) == 0;
}

}  // namespace zelmo::optimal
