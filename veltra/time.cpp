/*
 * Routes the free time functions to the installed driver, or to a GLib-backed one when none is
 * set. A real timer is a GLib source plus a map entry from its id to that source. Firing and
 * cancelling both drop the map entry first, and GLib then frees the timer's heap data.
 */
#include "veltra/time.h"

#include <glib.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

namespace {

// GLib timeouts on the default main context.
class RealTimerDriver final : public TimerDriver {
 public:
  std::int64_t monotonic_ms() override { return g_get_monotonic_time() / 1000; }

  std::int64_t wall_clock_unix_ms() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }

  TimerId start(Millis delay, Waker waker) override {
    TimerId id = new_id();
    // GLib owns the entry from here: release deletes it when the source is destroyed, fired or
    // cancelled.
    auto* entry = new Entry{this, id, std::move(waker)};
    // A negative delay becomes 0: -5 would otherwise wrap to a huge unsigned interval.
    guint interval = static_cast<guint>(std::clamp<std::int64_t>(delay.count(), 0, G_MAXUINT));
    entry->source = g_timeout_add_full(G_PRIORITY_DEFAULT, interval, &RealTimerDriver::fire, entry,
                                       &RealTimerDriver::release);
    live_[id] = entry->source;
    return id;
  }

  void cancel(TimerId id) override {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    guint source = it->second;
    live_.erase(it);
    g_source_remove(source);
  }

 private:
  struct Entry {
    RealTimerDriver* driver;
    TimerId id;
    Waker waker;
    guint source = 0;
  };

  static gboolean fire(gpointer data) {
    auto* e = static_cast<Entry*>(data);
    // Forgotten before waking, so a cancel of this id from then on finds nothing and leaves the
    // ending source alone.
    e->driver->live_.erase(e->id);
    e->waker.wake();
    return G_SOURCE_REMOVE;
  }
  static void release(gpointer data) { delete static_cast<Entry*>(data); }

  std::unordered_map<TimerId, guint> live_;
};

RealTimerDriver& real_driver() {
  static auto* d = new RealTimerDriver;  // never destroyed: timers may outlive statics
  return *d;
}

TimerDriver* g_driver = nullptr;

TimerDriver& driver() { return g_driver ? *g_driver : real_driver(); }

}  // namespace

TimerId TimerDriver::new_id() {
  static TimerId next = 1;
  return next++;
}

std::int64_t monotonic_ms() { return driver().monotonic_ms(); }
std::int64_t wall_clock_unix_ms() { return driver().wall_clock_unix_ms(); }

TimerId start_timer(Millis delay, Waker waker) {
  assert_main_thread("start_timer");
  return driver().start(delay, std::move(waker));
}

void cancel_timer(TimerId id) {
  // Ids start at 1, so 0 can stand for no timer.
  if (id != 0) driver().cancel(id);
}

TimerDriver* set_timer_driver(TimerDriver* d) {
  assert_main_thread("set_timer_driver");
  return std::exchange(g_driver, d);
}

}  // namespace veltra
