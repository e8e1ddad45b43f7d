// zelmo toolkit: stopping long work from outside it, as Ctrl-C stops a
// Python call.
//
//   bool signal_pending(void* context) noexcept;      // the caller's test
//   {
//     zelmo::InterruptPoll poll(signal_pending, &context);
//     moves = zelmo::solve(cube);  // throws zelmo::Interrupted once it says so
//   }
//
// A thread that runs long work installs a poll for the time of the call;
// the work asks interrupt_requested() often (a search every thousand nodes
// or so, a table build between chunks of its parts). That costs a look at
// the thread's poll and, when there is one, at the clock. The poll itself
// is called kPollInterval after it was installed and at most that often
// after, on the thread that installed it, from inside the work: work
// shorter than that never calls it. The Python module's poll takes the
// interpreter lock back, runs the pending signal handlers and says whether
// one raised.
//
// A long search of the toolkit counts its nodes and asks every 1024th;
// told to stop, it unwinds as it would at a deadline and its entry point
// throws Interrupted. Work split into parts on helper threads asks on the
// calling thread only (helpers have no poll) and stops its helpers itself.
// Its Python function runs it through interruptible_without_lock
// (binding/zelmo_toolkit.i), and the toolkit's exception handler turns
// Interrupted into the signal handler's exception.
//
// Thread safety: each thread has its own poll; installing one on a thread
// changes nothing on others.

#ifndef ZELMO_TOOLKIT_INTERRUPT_H_
#define ZELMO_TOOLKIT_INTERRUPT_H_

#include <chrono>
#include <exception>

namespace zelmo {

// Thrown by long work that its thread's poll asked to stop. Nothing it
// would have changed is changed.
class Interrupted : public std::exception {
 public:
  char const* what() const noexcept override { return "interrupted"; }
};

// How often, at most, long work calls the poll.
inline constexpr std::chrono::milliseconds kPollInterval{100};

// Installs `poll` for the calling thread until destroyed; the one it
// replaces comes back then. poll(context) returns whether to stop; it must
// not throw.
class InterruptPoll {
 public:
  using Poll = bool (*)(void* context) noexcept;
  InterruptPoll(Poll poll, void* context);
  ~InterruptPoll();
  InterruptPoll(InterruptPoll const&) = delete;
  InterruptPoll& operator=(InterruptPoll const&) = delete;

 private:
  struct State {
    Poll poll = nullptr;
    void* context = nullptr;
    std::chrono::steady_clock::time_point next_call{};
    bool requested = false;
  };
  friend bool interrupt_requested() noexcept;
  static State& current();
  State replaced_;
};

// Whether this thread's poll has asked to stop: false without a poll;
// calls it when kPollInterval has passed since it was installed or last
// called. Once true, true until the poll is removed.
bool interrupt_requested() noexcept;

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_INTERRUPT_H_
