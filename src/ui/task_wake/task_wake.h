#pragma once
// TaskWake: lets a background loop that sleeps between rounds be woken early.
// One loop waits on the handle; any number of wakers hold copies of it. The
// handle and its waits live on the main thread.
//
//   for (;;) {
//     do_round();
//     co_await wait_wake_or_timeout(wake, std::chrono::seconds(30));
//   }
//
// A wake that arrives while nobody waits is kept for the next wait, and one
// wake releases one wait: several wakes before the loop waits again count once.

#include <coroutine>
#include <memory>
#include <utility>

#include "veltra/time.h"
#include "veltra/waker.h"

namespace tavik::task_wake {

class TaskWake {
 public:
  TaskWake();

  // Copies are the same handle.
  friend bool operator==(const TaskWake&, const TaskWake&) = default;

 private:
  friend void wake_task(const TaskWake& wake);
  friend class WakeOrTimeoutAwaiter;

  struct State {
    bool woken = false;
    veltra::Waker parked;  // the waiting task, if any
  };
  std::shared_ptr<State> state_;
};

// Wakes the task waiting on `wake`, or the next one to wait. Main thread only.
void wake_task(const TaskWake& wake);

// co_await wait_wake_or_timeout(wake, delay): completes when the handle is
// woken or when `delay` has elapsed, whichever comes first. The losing timer
// is cancelled, and so is a wait whose task is destroyed.
class WakeOrTimeoutAwaiter {
 public:
  WakeOrTimeoutAwaiter(TaskWake wake, veltra::Millis delay) : wake_(std::move(wake)), delay_(delay) {}
  WakeOrTimeoutAwaiter(WakeOrTimeoutAwaiter&&) = delete;
  ~WakeOrTimeoutAwaiter() { veltra::cancel_timer(timer_); }

  bool await_ready() noexcept;
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() noexcept;

 private:
  TaskWake wake_;
  veltra::Millis delay_;
  veltra::TimerId timer_ = 0;
  veltra::Suspension suspension_;
};

inline WakeOrTimeoutAwaiter wait_wake_or_timeout(const TaskWake& wake, veltra::Millis delay) {
  return WakeOrTimeoutAwaiter(wake, delay);
}

}  // namespace tavik::task_wake
