/*
 * Stands in as the timer driver while it lives and wakes timers only from advance(), by deadline
 * and then id. timers_ and deadlines_ hold the same timers under different keys and must change
 * together.
 */
#include "veltra/testing/virtual_clock.h"

#include "veltra/testing/run.h"

namespace veltra::testing {

VirtualClock::VirtualClock(std::int64_t wall_start_unix_ms) : wall_offset_(wall_start_unix_ms) {
  previous_ = set_timer_driver(this);
}

VirtualClock::~VirtualClock() { set_timer_driver(previous_); }

TimerId VirtualClock::start(Millis delay, Waker waker) {
  TimerId id = new_id();
  std::int64_t deadline = now_ + std::max<std::int64_t>(delay.count(), 0);
  timers_.emplace(std::make_pair(deadline, id), std::move(waker));
  deadlines_.emplace(id, deadline);
  return id;
}

void VirtualClock::cancel(TimerId id) {
  auto it = deadlines_.find(id);
  if (it == deadlines_.end()) return;
  timers_.erase({it->second, id});
  deadlines_.erase(it);
}

void VirtualClock::advance(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  run_until_idle();
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    auto node = timers_.extract(timers_.begin());
    deadlines_.erase(node.key().second);
    // Time stops at each deadline: from 0, advance(100) wakes a timer at 30, and a 50 ms timer
    // started then fires at 80.
    now_ = node.key().first;
    node.mapped().wake();
    run_until_idle();
  }
  now_ = target;
  run_until_idle();
}

}  // namespace veltra::testing
