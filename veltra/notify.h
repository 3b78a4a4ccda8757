#pragma once
// Notify: wakes one waiting task, or keeps the wake for the next wait. One
// task waits at a time (a new wait replaces a parked one, which then only
// ends by its own timer or destruction); any code on the main thread wakes.
//
//   veltra::Notify wake;                      // several wakes count once
//   for (;;) {
//     do_round();
//     co_await wake.wait_or_timeout(std::chrono::seconds(30));
//   }
//
// A wake that arrives while nobody waits is kept, up to `max_kept` of them:
// with 1 several wakes before the next wait release one wait, with more each
// wake releases one wait. A wake that comes after a wait's timer fired but
// before the task resumed ends that same wait. Destroying a waiting task
// cancels its wait and its timer. The Notify must outlive its waits.
// Main thread only.

#include <coroutine>
#include <cstddef>
#include <optional>

#include "veltra/time.h"
#include "veltra/waker.h"

namespace veltra {

class Notify {
 public:
  class Wait;

  explicit Notify(std::size_t max_kept = 1) : max_kept_(max_kept) {}
  Notify(const Notify&) = delete;
  Notify& operator=(const Notify&) = delete;

  void notify();
  // Wakes kept for the next waits.
  std::size_t kept() const { return kept_; }
  // Drops the kept wakes (what they asked for is gone, say with the account
  // that asked); a wait already parked stays parked.
  void forget_kept() { kept_ = 0; }

  // co_await: completes at once when a wake is kept, else at the next wake.
  Wait wait();
  // The same, or after `delay` without a wake, whichever comes first.
  Wait wait_or_timeout(Millis delay);

 private:
  std::size_t max_kept_;
  std::size_t kept_ = 0;
  Waker parked_;
};

class Notify::Wait {
 public:
  Wait(Notify& notify, std::optional<Millis> delay) : notify_(&notify), delay_(delay) {}
  Wait(Wait&&) = delete;
  ~Wait() { cancel_timer(timer_); }

  bool await_ready() noexcept;
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() noexcept;

 private:
  Notify* notify_;
  std::optional<Millis> delay_;
  TimerId timer_ = 0;
  bool suspended_ = false;
  Suspension suspension_;
};

inline Notify::Wait Notify::wait() { return Wait(*this, std::nullopt); }
inline Notify::Wait Notify::wait_or_timeout(Millis delay) { return Wait(*this, delay); }

}  // namespace veltra
