#include "desktop_host/notifications.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <algorithm>
#include <optional>
#include <string>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"
#include "veltra/time.h"

namespace tavik::desktop_host {

namespace {

constexpr std::int64_t kSameNotificationMs = 4'000;

// libnotify, loaded at the first notification instead of at every start: a
// start maps and binds every library the program links before main, and most
// starts post nothing before the first screen shows.
struct Libnotify {
  decltype(&notify_is_initted) is_initted = nullptr;
  decltype(&notify_init) init = nullptr;
  decltype(&notify_notification_new) notification_new = nullptr;
  decltype(&notify_notification_show) notification_show = nullptr;
};

template <typename F>
bool find_function(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// Null when the library or one of its functions is missing; looked up once.
const Libnotify* libnotify() {
  static const std::optional<Libnotify> loaded = []() -> std::optional<Libnotify> {
    void* library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* error = dlerror();
      host_log()->info("desktop notifications are off: {}", error != nullptr ? error : "libnotify not found");
      return std::nullopt;
    }
    Libnotify functions;
    if (!find_function(library, "notify_is_initted", functions.is_initted) ||
        !find_function(library, "notify_init", functions.init) ||
        !find_function(library, "notify_notification_new", functions.notification_new) ||
        !find_function(library, "notify_notification_show", functions.notification_show)) {
      host_log()->info("desktop notifications are off: libnotify lacks a function");
      return std::nullopt;
    }
    return functions;
  }();
  return loaded ? &*loaded : nullptr;
}

}  // namespace

std::uint32_t NotificationIds::next(std::int64_t now_unix_ms) {
  std::int64_t now = std::max<std::int64_t>(now_unix_ms, 0);
  std::int64_t previous = previous_ms_.exchange(now);
  if (std::max<std::int64_t>(now - previous, 0) < kSameNotificationMs) return counter_.load();
  std::uint32_t id = counter_.fetch_add(1) + 1;
  // 0 is no id to the notification service: it would post a new one each time.
  if (id == 0) id = counter_.fetch_add(1) + 1;
  return id;
}

DesktopNotifications::DesktopNotifications(NotificationSink sink, std::function<bool()> window_in_front)
    : sink_(std::move(sink)), window_in_front_(std::move(window_in_front)) {}

bool DesktopNotifications::window_in_front() { return window_in_front_ && window_in_front_(); }

void DesktopNotifications::post(const veltra::Notification& notification) {
  const std::uint32_t id = ids_.next(veltra::wall_clock_unix_ms());
  if (!sink_) return;
  const std::uint32_t replaces = id == last_id_ ? last_service_id_ : 0;
  const std::uint32_t service_id = sink_(PostedNotification{
      std::string(kNotificationAppName), notification.title, notification.body, id, replaces});
  last_id_ = id;
  // Not shown: the next one under this id posts anew rather than naming a
  // notification that may no longer be ours.
  last_service_id_ = service_id;
}

NotificationSink libnotify_sink() {
  return [](const PostedNotification& posted) -> std::uint32_t {
    const Libnotify* notify = libnotify();
    if (notify == nullptr) return 0;
    if (!notify->is_initted() && !notify->init(posted.app_name.c_str())) {
      host_log()->info("desktop notification not shown: no notification service");
      return 0;
    }
    auto notification =
        veltra::adopt(notify->notification_new(posted.title.c_str(), posted.body.c_str(), nullptr));
    // The "id" property is the service's: set, it names the notification to
    // replace; after showing, it holds the id the service gave this one.
    g_object_set(notification.get(), "id", static_cast<gint>(posted.replaces), "app-name",
                 posted.app_name.c_str(), nullptr);
    veltra::GErrorPtr error;
    if (!notify->notification_show(notification.get(), veltra::out(error))) {
      host_log()->info("desktop notification not shown: {}",
                       error != nullptr ? error->message : "no service");
      return 0;
    }
    gint service_id = 0;
    g_object_get(notification.get(), "id", &service_id, nullptr);
    return static_cast<std::uint32_t>(service_id);
  };
}

}  // namespace tavik::desktop_host
