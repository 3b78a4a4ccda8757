#pragma once
// Time for tasks: sleep, one-shot timers and the two clocks. Tests install a
// virtual clock (veltra/testing/virtual_clock.h) that replaces both the timer
// driver and the clocks, so timed behaviour runs without sleeping.

#include <chrono>
#include <coroutine>
#include <cstdint>

#include "veltra/waker.h"

namespace veltra {

using Millis = std::chrono::milliseconds;

// Milliseconds of a monotonic clock (virtual under a test clock).
std::int64_t monotonic_ms();
// Wall-clock time in Unix milliseconds (virtual under a test clock).
std::int64_t wall_clock_unix_ms();

using TimerId = std::uint64_t;

// Wakes `waker` once after `delay` (main thread only). Returns an id for cancel_timer.
TimerId start_timer(Millis delay, Waker waker);
// Cancelling a fired or unknown timer does nothing.
void cancel_timer(TimerId id);

// Source of time behind the functions above.
class TimerDriver {
 public:
  virtual ~TimerDriver() = default;
  virtual std::int64_t monotonic_ms() = 0;
  virtual std::int64_t wall_clock_unix_ms() = 0;
  virtual TimerId start(Millis delay, Waker waker) = 0;
  virtual void cancel(TimerId id) = 0;

 protected:
  // Ids are unique across drivers, so a stale id never cancels another's timer.
  static TimerId new_id();
};
// Installs a driver (nullptr restores the real one); returns the previous one.
TimerDriver* set_timer_driver(TimerDriver* driver);

// co_await sleep(ms): suspends the task for at least `ms`; a delay of zero or
// less yields to the loop once.
class SleepAwaiter {
 public:
  explicit SleepAwaiter(Millis delay) : delay_(delay) {}
  SleepAwaiter(SleepAwaiter&&) = delete;
  ~SleepAwaiter() { cancel_timer(timer_); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { timer_ = start_timer(delay_, suspension_.arm(h)); }
  void await_resume() noexcept { timer_ = 0; }

 private:
  Millis delay_;
  TimerId timer_ = 0;
  Suspension suspension_;
};

inline SleepAwaiter sleep(Millis delay) { return SleepAwaiter(delay); }
inline SleepAwaiter sleep(std::int64_t ms) { return SleepAwaiter(Millis(ms)); }

}  // namespace veltra
