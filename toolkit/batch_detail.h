// Internal to the toolkit: what batch moves and the learners' functions
// (learn.h) share: rows counted and moves looked up with the same errors,
// and big batches shared out among threads in the same way. Not installed.

#ifndef ZELMO_TOOLKIT_BATCH_DETAIL_H_
#define ZELMO_TOOLKIT_BATCH_DETAIL_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "move_names.h"

namespace zelmo::detail {

// The rows that `words` words make. Throws std::invalid_argument when the
// count is not a multiple of six.
std::size_t row_count(std::size_t words);

// Throws std::invalid_argument when threads < 1.
void check_threads(int threads);

// The move of each name. Throws std::invalid_argument naming the first
// name that is no move and its index.
std::vector<Move> resolved(std::span<std::string const> names);

// Work on rows [first, first + count) of a batch; `job` is what the caller
// handed share_rows.
using RowWork = void (*)(void const* job, std::size_t first, std::size_t count) noexcept;

// The most rows share_rows hands work at a time.
inline constexpr std::size_t kMostSharedRows = 256;

// Calls work(job, first, count) over runs of at most kMostSharedRows rows
// that together cover [0, rows) once each, on the calling thread and up to
// threads - 1 helpers of its crew (thread_crew.h), none for fewer than 4096
// rows a thread. The runs start at multiples of 32 rows. Returns when every
// row is done.
void share_rows(std::size_t rows, int threads, RowWork work, void const* job);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_BATCH_DETAIL_H_
