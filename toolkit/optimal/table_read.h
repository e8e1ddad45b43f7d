// Internal to optimal solving: the solver's table files (solver/table_file.h)
// read on several threads, straight into the memory that keeps the blocks.
//
// The large table's file is 1.7 GiB. Read through solver::read_table_file
// it passed through three fresh allocations (the page cache, the blocks,
// the copy on 2 MiB pages), each of which the system clears first, on one
// thread: 2.3-5.4 s. Here each thread reads large pieces with pread into
// their final place, and the calling thread checksums them in order as they
// arrive, so that reading and checksumming overlap: 0.5-0.7 s on 8 threads. Every
// check of read_table_file is kept: a regular file (opened without
// blocking), the magic, format, fingerprint, block sizes, the file's exact
// size and the checksum.

#ifndef ZELMO_TOOLKIT_OPTIMAL_TABLE_READ_H_
#define ZELMO_TOOLKIT_OPTIMAL_TABLE_READ_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace zelmo::optimal {

// Whether `file` is a table file with this fingerprint, blocks of exactly
// `sizes` and intact; its blocks are read into place(i), i being the
// block's number, on up to `threads` threads in pieces of `piece_bytes` (a
// multiple of 8). `place` is called, once for each block, only after the
// header and the file's size agree with `sizes`, so that a wrong file costs
// no allocation. False when the file is missing, unreadable, not a regular
// file, of another kind, version or fingerprint, cut short, too long or
// corrupt (the places then hold anything).
bool read_table_file_into(std::filesystem::path const& file, uint64_t fingerprint, std::span<std::size_t const> sizes,
                          std::function<uint8_t*(std::size_t)> const& place, unsigned threads,
                          std::size_t piece_bytes = std::size_t{8} << 20);

}  // namespace zelmo::optimal

#endif  // ZELMO_TOOLKIT_OPTIMAL_TABLE_READ_H_
