#pragma once
// A virtual clock for tests: while one is alive, sleep and timers wait for
// advance() instead of real time, and both clocks read virtual time.

#include <cstdint>
#include <map>
#include <utility>

#include "veltra/time.h"

namespace veltra::testing {

class VirtualClock final : public TimerDriver {
 public:
  // The wall clock starts at `wall_start_unix_ms` (default: 2026-01-01T00:00:00Z).
  explicit VirtualClock(std::int64_t wall_start_unix_ms = 1767225600000);
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  // Moves time forward by `ms`, firing due timers in deadline order and running
  // the loop until idle after each, so chains of sleeps progress as in real time.
  void advance(std::int64_t ms);
  // Moves the wall clock alone (a changed system clock).
  void set_wall_clock(std::int64_t unix_ms) { wall_offset_ = unix_ms - now_; }
  std::size_t pending_timers() const { return timers_.size(); }
  // How long until the earliest timer is due; -1 when none is pending.
  std::int64_t next_timer_in() const { return timers_.empty() ? -1 : timers_.begin()->first.first - now_; }
  // Whether a timer is due exactly `ms` from now (a task that began a sleep
  // of `ms` at this instant has one).
  bool has_timer_due_in(std::int64_t ms) const {
    for (const auto& [key, waker] : timers_)
      if (key.first == now_ + ms) return true;
    return false;
  }

  std::int64_t monotonic_ms() override { return now_; }
  std::int64_t wall_clock_unix_ms() override { return wall_offset_ + now_; }
  TimerId start(Millis delay, Waker waker) override;
  void cancel(TimerId id) override;

 private:
  std::int64_t now_ = 0;
  std::int64_t wall_offset_;
  // (deadline, id) → waker: equal deadlines fire in the order they were set.
  std::map<std::pair<std::int64_t, TimerId>, Waker> timers_;
  std::map<TimerId, std::int64_t> deadlines_;
  TimerDriver* previous_ = nullptr;
};

}  // namespace veltra::testing
