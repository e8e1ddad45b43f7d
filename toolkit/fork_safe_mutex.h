// zelmo toolkit, internal: a mutex that the child of a fork() finds free.
//
// A process that forks while one of its threads holds a std::mutex gives
// the child a mutex locked for ever: the thread that would unlock it does
// not exist there. A ForkSafeMutex is made anew in the child, whatever it
// was in the parent, so what it guards must let a child start over (a
// table that the parent was building is built again, the half-built one
// left alone).
//
// Meant for objects that live to the end of the process (function-local
// statics): each one is listed for fork handling when made, and never
// taken off the list.

#ifndef ZELMO_TOOLKIT_FORK_SAFE_MUTEX_H_
#define ZELMO_TOOLKIT_FORK_SAFE_MUTEX_H_

#include <mutex>

namespace zelmo::detail {

class ForkSafeMutex {
 public:
  ForkSafeMutex();
  ForkSafeMutex(ForkSafeMutex const&) = delete;
  ForkSafeMutex& operator=(ForkSafeMutex const&) = delete;

  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  static void make_all_anew();
  std::mutex mutex_;
  ForkSafeMutex* next_ = nullptr;
};

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_FORK_SAFE_MUTEX_H_
