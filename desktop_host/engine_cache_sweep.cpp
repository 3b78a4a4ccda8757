/*
 * Turns the view's http(s) load signals and a GLib timer into repeated cache clears. The signal
 * handlers keep a set of running resources and report each start and end to the plan even when no
 * sweep runs, so a sweep begins knowing the loads already in flight. Starting a sweep arms one
 * timer, whose tick asks the plan for a step and then waits, calls the clear callback or stops.
 * The plan gets the time as an argument and touches no engine object, so its decisions can be
 * tested with made-up times.
 */
#include "desktop_host/engine_cache_sweep.h"

#include <string_view>
#include <utility>

#include "desktop_host/host_log.h"

namespace tavik::desktop_host {

namespace {

constexpr unsigned kTickMs = 250;

CacheSweepPlan::Clock::time_point now() { return CacheSweepPlan::Clock::now(); }

// Only network answers reach the engine's disk cache; the page's own schemes
// never do.
bool network_load(WebKitURIRequest* request) {
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri == nullptr) return false;
  std::string_view text(uri);
  return text.starts_with("https:") || text.starts_with("http:");
}

}  // namespace

void CacheSweepPlan::start(Clock::time_point now) {
  active_ = true;
  quiet_clears_ = 0;
  deadline_ = now + kLimit;
  last_activity_ = now;
}

void CacheSweepPlan::load_started(Clock::time_point now) {
  ++loads_;
  quiet_clears_ = 0;
  last_activity_ = now;
}

void CacheSweepPlan::load_ended(Clock::time_point now) {
  // An end without a counted start leaves zero; a negative count would hide the next running load
  // from next().
  if (loads_ > 0) --loads_;
  last_activity_ = now;
}

void CacheSweepPlan::loads_lost(Clock::time_point now) {
  loads_ = 0;
  last_activity_ = now;
}

CacheSweepPlan::Step CacheSweepPlan::next(Clock::time_point now) {
  if (!active_) return Step::Done;
  // Checked before the loads, so one that never ends cannot hold the sweep open past the deadline.
  if (now >= deadline_) {
    active_ = false;
    return Step::Clear;
  }
  if (loads_ > 0 || now - last_activity_ < kQuiet) return Step::Wait;
  // The clear itself restarts the quiet spell, or the next tick would clear again. Started at 0 ms
  // with no loads, the clears fall at 3000 and 6000 ms, and the second ends the sweep.
  last_activity_ = now;
  if (++quiet_clears_ >= kQuietClears) active_ = false;
  return Step::Clear;
}

EngineCacheSweep::EngineCacheSweep(WebKitWebView* view, std::function<void()> clear_caches)
    : view_(view), clear_caches_(std::move(clear_caches)) {
  // GLib sets view_ to null when the view is finalized, which the destructor checks.
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  started_handler_ = g_signal_connect(
      view_, "resource-load-started",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest* request, gpointer data) {
        if (network_load(request)) static_cast<EngineCacheSweep*>(data)->load_started(resource);
      }),
      this);
}

EngineCacheSweep::~EngineCacheSweep() {
  stop_timer();
  // The handler and the weak reference both carry `this`; a resource outliving the sweep would
  // otherwise call into freed memory.
  for (WebKitWebResource* resource : loads_) {
    g_signal_handlers_disconnect_by_data(resource, this);
    g_object_weak_unref(G_OBJECT(resource), &EngineCacheSweep::resource_finalized, this);
  }
  loads_.clear();
  // A view already finalized took its handler with it.
  if (view_ != nullptr) {
    g_signal_handler_disconnect(view_, started_handler_);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
}

void EngineCacheSweep::load_started(WebKitWebResource* resource) {
  // A resource already in the set is neither counted nor connected twice.
  if (!loads_.insert(resource).second) return;
  plan_.load_started(now());
  g_signal_connect(resource, "finished", G_CALLBACK(+[](WebKitWebResource* resource, gpointer data) {
                     static_cast<EngineCacheSweep*>(data)->load_ended(resource, false);
                   }),
                   this);
  g_object_weak_ref(G_OBJECT(resource), &EngineCacheSweep::resource_finalized, this);
}

void EngineCacheSweep::resource_finalized(gpointer data, GObject* resource) {
  static_cast<EngineCacheSweep*>(data)->load_ended(reinterpret_cast<WebKitWebResource*>(resource), true);
}

void EngineCacheSweep::load_ended(WebKitWebResource* resource, bool finalized) {
  if (loads_.erase(resource) == 0) return;
  // In the finalized case the weak reference is already spent and the pointer serves only as a key
  // into the set.
  if (!finalized) {
    g_signal_handlers_disconnect_by_data(resource, this);
    g_object_weak_unref(G_OBJECT(resource), &EngineCacheSweep::resource_finalized, this);
  }
  plan_.load_ended(now());
}

void EngineCacheSweep::start() {
  plan_.start(now());
  // A start during a running sweep resets the plan and keeps the existing timer.
  if (timer_ != 0) return;
  timer_ = g_timeout_add(
      kTickMs,
      +[](gpointer data) -> gboolean {
        auto* sweep = static_cast<EngineCacheSweep*>(data);
        sweep->tick();
        return sweep->timer_ != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      this);
}

void EngineCacheSweep::page_lost() {
  for (WebKitWebResource* resource : loads_) {
    g_signal_handlers_disconnect_by_data(resource, this);
    g_object_weak_unref(G_OBJECT(resource), &EngineCacheSweep::resource_finalized, this);
  }
  loads_.clear();
  plan_.loads_lost(now());
}

void EngineCacheSweep::tick() {
  switch (plan_.next(now())) {
    case CacheSweepPlan::Step::Wait:
      return;
    case CacheSweepPlan::Step::Clear:
      host_log()->info("clearing the web engine's caches again after the sign-out ({} loads running)",
                       plan_.running_loads());
      clear_caches_();
      // The last clear already ends the plan, so the timer stops in this same tick; the zero makes
      // the timer callback return G_SOURCE_REMOVE.
      if (!plan_.active()) timer_ = 0;
      return;
    case CacheSweepPlan::Step::Done:
      timer_ = 0;
      return;
  }
}

void EngineCacheSweep::stop_timer() {
  if (timer_ != 0) g_source_remove(std::exchange(timer_, 0));
}

}  // namespace tavik::desktop_host
