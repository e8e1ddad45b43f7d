#include "fork_safe_mutex.h"

#include <pthread.h>

#include <atomic>
#include <new>

namespace zelmo::detail {
namespace {

std::atomic<ForkSafeMutex*> all_mutexes{nullptr};

}  // namespace

ForkSafeMutex::ForkSafeMutex() {
  // Without the handler (no memory for it) a child is as with a std::mutex.
  static int const registered = pthread_atfork(nullptr, nullptr, make_all_anew);
  (void)registered;
  next_ = all_mutexes.load(std::memory_order_relaxed);
  while (!all_mutexes.compare_exchange_weak(next_, this, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

// In the child, which has one thread: no other can hold or be taking any.
void ForkSafeMutex::make_all_anew() {
  for (ForkSafeMutex* m = all_mutexes.load(std::memory_order_acquire); m != nullptr; m = m->next_) {
    new (&m->mutex_) std::mutex;
  }
}

}  // namespace zelmo::detail
