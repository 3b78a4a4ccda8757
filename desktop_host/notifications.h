#pragma once
// The desktop's notification service behind the runtime's notifier port.
// Notifications less than 4 s apart share one id, so a burst replaces one
// notification instead of piling up. That id is ours: the service numbers
// notifications itself, across every program, so a replacement names the
// service's id of the notification we posted under ours, never our counter.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "veltra/notifier.h"

namespace tavik::desktop_host {

inline constexpr std::string_view kNotificationAppName = "Tavik Chat";

struct PostedNotification {
  std::string app_name;
  std::string title;
  std::string body;
  std::uint32_t id = 0;        // ours, from NotificationIds
  std::uint32_t replaces = 0;  // the service's id of the one it replaces; 0 posts a new one
  bool operator==(const PostedNotification&) const = default;
};

// Hands a notification to the desktop and returns the id the service gave it,
// 0 when it was not shown. Its answers (clicks, closing) are ignored.
using NotificationSink = std::function<std::uint32_t(const PostedNotification&)>;

// The ids of posted notifications (thread-safe): the counter rises when at
// least 4,000 ms passed since the previous notification, and never takes 0.
class NotificationIds {
 public:
  explicit NotificationIds(std::uint32_t counter = 1) : counter_(counter) {}
  std::uint32_t next(std::int64_t now_unix_ms);

 private:
  std::atomic<std::int64_t> previous_ms_{0};
  std::atomic<std::uint32_t> counter_;
};

// The notifier the host installs: posts under the application's name with
// the next id, replacing the notification last posted under the same id.
class DesktopNotifications final : public veltra::Notifier {
 public:
  // `window_in_front`: the main window is the active, focused window.
  DesktopNotifications(NotificationSink sink, std::function<bool()> window_in_front);

  bool window_in_front() override;
  void post(const veltra::Notification& notification) override;

  NotificationIds& ids() { return ids_; }

 private:
  NotificationSink sink_;
  std::function<bool()> window_in_front_;
  NotificationIds ids_;
  // Our ids only rise, so an id other than the last one never comes back:
  // the last pair is all a replacement needs.
  std::uint32_t last_id_ = 0;
  std::uint32_t last_service_id_ = 0;
};

// The desktop's notification service (libnotify). Without a service the
// notification is dropped with a log line.
NotificationSink libnotify_sink();

}  // namespace tavik::desktop_host
