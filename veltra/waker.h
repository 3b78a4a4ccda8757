#pragma once
// A Waker resumes one suspended task exactly once, through the main thread's
// ready queue. Waking a task that was already woken, or whose suspension point
// no longer exists (the task was destroyed), does nothing.

#include <coroutine>
#include <memory>

namespace veltra {

namespace detail {
struct RootTask;

// One suspension of one task. Owned by the awaiter that suspended; the ready
// queue and wakers hold weak references, so destroying the task cancels it.
struct Resumption {
  std::coroutine_handle<> handle;
  RootTask* root = nullptr;
  bool armed = true;
};

// Makes the resumption for a coroutine suspending now under the running task.
std::shared_ptr<Resumption> suspend_point(std::coroutine_handle<> h);
}  // namespace detail

class Waker {
 public:
  Waker() = default;
  explicit Waker(const std::shared_ptr<detail::Resumption>& r) : r_(r) {}

  // Main thread only. Schedules the resumption once.
  void wake() const;
  // Whether a wake would still resume something.
  bool pending() const;

 private:
  std::weak_ptr<detail::Resumption> r_;
};

// A suspension point held by an awaiter: disarms itself when destroyed.
class Suspension {
 public:
  Suspension() = default;
  Suspension(const Suspension&) = delete;
  Suspension& operator=(const Suspension&) = delete;
  ~Suspension() { reset(); }

  Waker arm(std::coroutine_handle<> h) {
    r_ = detail::suspend_point(h);
    return Waker(r_);
  }
  Waker waker() const { return Waker(r_); }
  void reset() {
    if (r_) r_->armed = false;
    r_.reset();
  }

 private:
  std::shared_ptr<detail::Resumption> r_;
};

}  // namespace veltra
