#pragma once
// Desktop notifications: an event worth telling the user about becomes a
// Home-feed entry and, while the application is not in front, a notification
// of the desktop's notification service. Notifications less than 4 s apart
// share one id, so a burst replaces one notification instead of piling up.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/local_store/proto/home_events.pb.h"

namespace tavik::desktop_host {

inline constexpr std::string_view kNotificationAppName = "Tavik Chat";

struct PostedNotification {
  std::string app_name;
  std::string title;
  std::string body;
  std::uint32_t id = 0;
  bool operator==(const PostedNotification&) const = default;
};

// Hands a notification to the desktop; its answers (clicks, closing) are ignored.
using NotificationSink = std::function<void(const PostedNotification&)>;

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

// The Home feed list (the global list of Home events, oldest first), read
// and written whole; a write re-renders whatever shows the feed.
struct HomeFeed {
  std::function<std::vector<store::HomeEventRecord>()> read;
  std::function<void(std::vector<store::HomeEventRecord>)> write;
};

class DesktopNotifier {
 public:
  // `window_in_front`: the main window is the active, focused window.
  DesktopNotifier(NotificationSink sink, std::function<bool()> window_in_front);

  // Records the event in `feed` (at most the newest 2,000 kept, saved with
  // the capped save) and posts it unless the window is in front or the text
  // is blank. Returns the new record. Main thread.
  store::HomeEventRecord show(const HomeFeed& feed, std::string_view text,
                              std::optional<std::string> display_name, std::optional<std::string> account_id);

  NotificationIds& ids() { return ids_; }

 private:
  NotificationSink sink_;
  std::function<bool()> window_in_front_;
  NotificationIds ids_;
};

// The desktop's notification service (libnotify). Without a service the
// notification is dropped with a log line.
NotificationSink libnotify_sink();

// The notifier of the process; the host installs it with its window.
void install_desktop_notifier(std::unique_ptr<DesktopNotifier> notifier);

// show() of the installed notifier; without one the event is only recorded.
store::HomeEventRecord show_desktop_notification(const HomeFeed& feed, std::string_view text,
                                                 std::optional<std::string> display_name,
                                                 std::optional<std::string> account_id);

}  // namespace tavik::desktop_host
