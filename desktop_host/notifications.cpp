#include "desktop_host/notifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <memory>

#include "desktop_host/host_log.h"
#include "src/ui/local_store/home_events_cache.h"
#include "veltra/gobject_ptr.h"
#include "veltra/main_thread.h"
#include "veltra/time.h"

namespace tavik::desktop_host {

namespace {

constexpr std::int64_t kSameNotificationMs = 4'000;
constexpr std::size_t kHomeFeedMax = 2'000;

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::unique_ptr<DesktopNotifier>& installed() {
  static std::unique_ptr<DesktopNotifier> notifier;
  return notifier;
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

DesktopNotifier::DesktopNotifier(NotificationSink sink, std::function<bool()> window_in_front)
    : sink_(std::move(sink)), window_in_front_(std::move(window_in_front)) {}

store::HomeEventRecord DesktopNotifier::show(const HomeFeed& feed, std::string_view text,
                                             std::optional<std::string> display_name,
                                             std::optional<std::string> account_id) {
  veltra::assert_main_thread("show_desktop_notification");
  std::vector<store::HomeEventRecord> events = feed.read();
  std::uint32_t highest = 0;
  for (const auto& event : events) highest = std::max(highest, event.id());
  store::HomeEventRecord record;
  record.set_id(highest + 1);
  record.set_text(std::string(text));
  if (display_name) record.set_recipient_name(*display_name);
  if (account_id) record.set_recipient_uid(*account_id);
  record.set_created_at(veltra::wall_clock_unix_ms() / 1000);

  events.push_back(record);
  if (events.size() > kHomeFeedMax) events.erase(events.begin(), events.end() - kHomeFeedMax);
  feed.write(std::move(events));
  local_store::save_home_events_capped(feed.read());

  if (window_in_front_ && window_in_front_()) return record;
  std::string_view name = display_name ? trim(*display_name) : std::string_view();
  std::string title = name.empty() ? std::string(kNotificationAppName) : std::string(name);
  std::string_view body = trim(text);
  if (body.empty()) return record;
  std::uint32_t id = ids_.next(veltra::wall_clock_unix_ms());
  if (sink_)
    sink_(PostedNotification{std::string(kNotificationAppName), std::move(title), std::string(body), id});
  return record;
}

NotificationSink libnotify_sink() {
  return [](const PostedNotification& posted) {
    if (!notify_is_initted() && !notify_init(posted.app_name.c_str())) {
      host_log()->info("desktop notification not shown: no notification service");
      return;
    }
    auto notification =
        veltra::adopt(notify_notification_new(posted.title.c_str(), posted.body.c_str(), nullptr));
    g_object_set(notification.get(), "id", static_cast<gint>(posted.id), "app-name", posted.app_name.c_str(),
                 nullptr);
    veltra::GErrorPtr error;
    if (!notify_notification_show(notification.get(), veltra::out(error))) {
      host_log()->info("desktop notification not shown: {}",
                       error != nullptr ? error->message : "no service");
    }
  };
}

void install_desktop_notifier(std::unique_ptr<DesktopNotifier> notifier) {
  installed() = std::move(notifier);
}

store::HomeEventRecord show_desktop_notification(const HomeFeed& feed, std::string_view text,
                                                 std::optional<std::string> display_name,
                                                 std::optional<std::string> account_id) {
  static DesktopNotifier recording_only(nullptr, nullptr);
  DesktopNotifier& notifier = installed() ? *installed() : recording_only;
  return notifier.show(feed, text, std::move(display_name), std::move(account_id));
}

}  // namespace tavik::desktop_host
