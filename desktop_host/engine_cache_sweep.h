#pragma once
// What a sign-out leaves in the web engine's caches. The engine stores a
// network answer in its disk cache in its own time after the load ends, so a
// load still running when the sign-out clears the engine's data (a picture
// the views asked for as they went, a copy the page was downloading) is
// stored after the clear. The sweep watches the view's network loads after
// a clear of everything: once none has run for a quiet spell, it clears the
// disk and memory caches again, and it ends after two such clears with no
// load between them, or after its time limit with one last clear. Main
// thread only.

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace tavik::desktop_host {

// The sweep's decisions, apart from the engine and the clock.
class CacheSweepPlan {
 public:
  using Clock = std::chrono::steady_clock;
  // How long no network load must have run before a clear: longer than the
  // engine's wait before it writes a finished answer.
  static constexpr std::chrono::milliseconds kQuiet{3000};
  // How many clears after quiet spells, with no load between them, end it.
  static constexpr int kQuietClears = 2;
  // After this the sweep clears once more and ends, loads or not.
  static constexpr std::chrono::seconds kLimit{120};

  enum class Step { Wait, Clear, Done };

  // Everything was just cleared: the sweep starts (again).
  void start(Clock::time_point now);
  // A network load started or ended (counted whether or not a sweep runs).
  void load_started(Clock::time_point now);
  void load_ended(Clock::time_point now);
  // The page is gone with its loads (the web process ended).
  void loads_lost(Clock::time_point now);
  // What to do at `now`. After Clear the caller clears the disk and memory
  // caches; Done (also without a sweep) leaves nothing to do.
  Step next(Clock::time_point now);
  bool active() const { return active_; }
  int running_loads() const { return loads_; }

 private:
  bool active_ = false;
  int loads_ = 0;
  int quiet_clears_ = 0;
  Clock::time_point deadline_{};
  Clock::time_point last_activity_{};
};

// The sweep of one web view: counts its http(s) loads through the view's
// resource signals and, while a sweep runs, asks `clear_caches` on a timer.
class EngineCacheSweep {
 public:
  EngineCacheSweep(WebKitWebView* view, std::function<void()> clear_caches);
  ~EngineCacheSweep();
  EngineCacheSweep(const EngineCacheSweep&) = delete;
  EngineCacheSweep& operator=(const EngineCacheSweep&) = delete;

  // Everything the engine keeps was just cleared.
  void start();
  void page_lost();

 private:
  void load_started(WebKitWebResource* resource);
  // The load ended; `finalized`: the engine dropped its resource without
  // telling it finished.
  void load_ended(WebKitWebResource* resource, bool finalized);
  static void resource_finalized(gpointer data, GObject* resource);
  void tick();
  void stop_timer();

  WebKitWebView* view_;
  std::function<void()> clear_caches_;
  CacheSweepPlan plan_;
  std::unordered_set<WebKitWebResource*> loads_;
  unsigned long started_handler_ = 0;
  unsigned timer_ = 0;
};

}  // namespace tavik::desktop_host
