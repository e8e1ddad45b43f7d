#include "interrupt.h"

namespace zelmo {

InterruptPoll::State& InterruptPoll::current() {
  thread_local State state;
  return state;
}

InterruptPoll::InterruptPoll(Poll poll, void* context) : replaced_(current()) {
  // Not polled before kPollInterval: work shorter than that never pays for
  // a poll (for Python, taking the interpreter lock back from a busy thread).
  current() = State{poll, context, std::chrono::steady_clock::now() + kPollInterval, false};
}

InterruptPoll::~InterruptPoll() { current() = replaced_; }

bool interrupt_requested() noexcept {
  InterruptPoll::State& state = InterruptPoll::current();
  if (state.poll == nullptr || state.requested) return state.requested;
  auto const now = std::chrono::steady_clock::now();
  if (now < state.next_call) return false;
  state.next_call = now + kPollInterval;
  state.requested = state.poll(state.context);
  return state.requested;
}

}  // namespace zelmo
