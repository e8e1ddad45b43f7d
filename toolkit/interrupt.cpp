#include "interrupt.h"

namespace zelmo {

InterruptPoll::State& InterruptPoll::current() {
  thread_local State state;
  return state;
}

InterruptPoll::InterruptPoll(Poll poll, void* context) : replaced_(current()) {
  // The first ask calls the poll: a signal that came before the work began
  // stops it at once.
  current() = State{poll, context, {}, false};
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
