#include "thread_crew.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace zelmo::detail {
namespace {

// Where a helper is with its part; the caller and the helper move it on in
// turn, each with a store or a compare-and-swap.
enum Step : uint32_t {
  kIdle,    // no part
  kPosted,  // a part is set and not begun: the caller may still take it back
  kBegun,   // the helper runs the part
  kDone,    // the part has returned
  kStop,    // the crew is ending: the helper returns
};

// How long a thread watches for the next step before it sleeps: as long as
// a few wake-ups take here, so calls made back to back never sleep between.
constexpr std::chrono::microseconds kWatch{500};

// The step `step` holds once `waiting` is false for it: yielding for kWatch,
// then sleeping until the step changes.
template <typename Waiting>
uint32_t await(std::atomic<uint32_t> const& step, Waiting waiting) {
  auto const sleep_at = std::chrono::steady_clock::now() + kWatch;
  for (;;) {
    uint32_t const now = step.load(std::memory_order_acquire);
    if (!waiting(now)) return now;
    if (std::chrono::steady_clock::now() < sleep_at) {
      std::this_thread::yield();
    } else {
      step.wait(now, std::memory_order_acquire);
    }
  }
}

// The step on its own cache line, so that watching it slows no other.
struct Helper {
  alignas(64) std::atomic<uint32_t> step{kIdle};
  JobPart part = nullptr;
  void const* job = nullptr;
  std::size_t number = 0;
  Helper* next_orphan = nullptr;
  pthread_t thread{};
};

void serve(Helper& helper) {
  for (;;) {
    uint32_t step = await(helper.step, [](uint32_t s) { return s == kIdle || s == kDone; });
    if (step == kStop) return;
    // Fails when the caller took the part back first.
    if (helper.step.compare_exchange_strong(step, kBegun, std::memory_order_acquire)) {
      helper.part(helper.job, helper.number);
      helper.step.store(kDone, std::memory_order_release);
      helper.step.notify_one();
    }
  }
}

// A helper's stack: its parts are loops over rows and table entries, with
// frames of a few hundred bytes, so a small stack spares the address space
// (a default one is 8 MiB, 2 GiB for a full crew).
constexpr std::size_t kHelperStack = std::size_t{256} << 10;

void* serve_helper(void* helper) {
  serve(*static_cast<Helper*>(helper));
  return nullptr;
}

// A new helper, or null when no thread can be started. Its thread blocks
// every signal, so that signals meant for the program reach the program's
// own threads.
std::unique_ptr<Helper> started() {
  auto helper = std::make_unique<Helper>();
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return nullptr;
  pthread_attr_setstacksize(&attributes, std::max<std::size_t>(kHelperStack, PTHREAD_STACK_MIN));
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  if (pthread_create(&helper->thread, &attributes, serve_helper, helper.get()) != 0) helper.reset();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_attr_destroy(&attributes);
  return helper;
}

// Helpers a fork left behind. In the child their threads do not exist, so
// they can be neither joined nor freed; listed here they stay reachable.
std::atomic<Helper*> orphans{nullptr};

void orphan(std::unique_ptr<Helper> helper) {
  Helper* const left = helper.release();
  left->next_orphan = orphans.load(std::memory_order_relaxed);
  while (!orphans.compare_exchange_weak(left->next_orphan, left, std::memory_order_release,
                                        std::memory_order_relaxed)) {
  }
}

class Crew {
 public:
  Crew() = default;
  Crew(Crew const&) = delete;
  Crew& operator=(Crew const&) = delete;

  ~Crew() {
    forget_if_forked();
    for (auto& helper : helpers_) {
      helper->step.store(kStop, std::memory_order_release);
      helper->step.notify_one();
    }
    for (auto& helper : helpers_) pthread_join(helper->thread, nullptr);
  }

  // Hands parts 1..helpers to helpers, started first where there are too
  // few; returns how many got one. Posts nothing if it throws.
  std::size_t post(JobPart part, void const* job, std::size_t helpers) {
    forget_if_forked();
    helpers_.reserve(helpers);
    while (helpers_.size() < helpers) {
      std::unique_ptr<Helper> helper = started();
      if (helper == nullptr) break;
      helpers_.push_back(std::move(helper));
    }
    std::size_t const posted = std::min(helpers, helpers_.size());
    for (std::size_t i = 0; i < posted; ++i) {
      Helper& helper = *helpers_[i];
      helper.part = part;
      helper.job = job;
      helper.number = i + 1;
      helper.step.store(kPosted, std::memory_order_release);
      helper.step.notify_one();
    }
    return posted;
  }

  // Takes back the first `posted` parts not yet begun and waits for the
  // others to return.
  void collect(std::size_t posted) {
    for (std::size_t i = 0; i < posted; ++i) {
      std::atomic<uint32_t>& step = helpers_[i]->step;
      uint32_t seen = kPosted;
      if (!step.compare_exchange_strong(seen, kIdle, std::memory_order_acquire)) {
        await(step, [](uint32_t s) { return s == kBegun; });
        step.store(kIdle, std::memory_order_relaxed);
      }
    }
  }

 private:
  void forget_if_forked() {
    if (pid_ == getpid()) return;
    for (auto& helper : helpers_) orphan(std::move(helper));
    helpers_.clear();
    pid_ = getpid();
  }

  std::vector<std::unique_ptr<Helper>> helpers_;
  pid_t pid_ = getpid();
};

}  // namespace

void run_with_helpers(JobPart part, void const* job, std::size_t helpers) {
  if (helpers == 0) {
    part(job, 0);
    return;
  }
  thread_local Crew crew;
  std::size_t const posted = crew.post(part, job, std::min(helpers, kMaxHelpers));
  part(job, 0);
  crew.collect(posted);
}

}  // namespace zelmo::detail
