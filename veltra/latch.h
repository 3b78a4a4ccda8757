#pragma once
// Latch: a flag that, once set, stays set. Waits complete when it is set,
// then at once for good; setting it releases every waiting task. Destroying a waiting task cancels
// its wait; destroying the Latch leaves its waiters suspended until their
// tasks are destroyed. Main thread only.

#include <coroutine>
#include <vector>

#include "veltra/waker.h"

namespace veltra {

class Latch {
 public:
  class Wait;

  Latch() = default;
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;

  void set();
  bool is_set() const { return set_; }

  // co_await: completes at once when set, else when set() is called.
  Wait wait();

 private:
  bool set_ = false;
  std::vector<Waker> waiters_;
};

class Latch::Wait {
 public:
  explicit Wait(Latch& event) : event_(&event) {}
  Wait(Wait&&) = delete;
  bool await_ready() const noexcept { return event_->set_; }
  void await_suspend(std::coroutine_handle<> h) { event_->waiters_.push_back(suspension_.arm(h)); }
  void await_resume() const noexcept {}

 private:
  Latch* event_;
  Suspension suspension_;
};

inline Latch::Wait Latch::wait() { return Wait(*this); }

}  // namespace veltra
