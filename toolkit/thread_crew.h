// zelmo toolkit, internal: threads kept for work split into parts.
//
// Starting a thread costs tens of microseconds on a quiet machine and
// several times that on a busy one, as much as a thread's whole share of a
// call over 100,000 rows. So every thread that asks for helpers gets a crew
// of its own: threads started on its first call, more when a later call
// asks for more, kept between calls, and stopped and joined when the thread
// that owns them ends. A helper that has just finished a part watches for
// the next one for a short while before it sleeps, so calls made back to
// back find it awake; a sleeping one costs a wake-up (a futex). Helpers run
// on 256 KiB stacks (their parts are flat loops), so that a full crew
// holds 64 MiB of address space rather than 2 GiB.
//
// After fork() the child has none of its parent's helpers: a crew finds out
// by its process id and starts new ones, never touching the old.
//
// Thread safety: each thread has its own crew, so any number of threads may
// call run_with_helpers at once.

#ifndef ZELMO_TOOLKIT_THREAD_CREW_H_
#define ZELMO_TOOLKIT_THREAD_CREW_H_

#include <cstddef>

namespace zelmo::detail {

// A part of a job: called once with each part number.
using JobPart = void (*)(void const* job, std::size_t part) noexcept;

// The most helpers a thread keeps.
inline constexpr std::size_t kMaxHelpers = 255;

// Calls part(job, 0) on the calling thread and, at the same time,
// part(job, i) for 1 <= i <= helpers on helpers of its crew; returns when
// every call begun has returned. A helper that has not begun its part when
// part 0 returns never begins it, so part 0 must leave no work undone that
// the others have not taken. Helpers are fewer when threads cannot be
// started or when more than kMaxHelpers are asked for.
void run_with_helpers(JobPart part, void const* job, std::size_t helpers);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_THREAD_CREW_H_
