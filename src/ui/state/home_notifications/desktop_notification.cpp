#include "src/ui/state/home_notifications/desktop_notification.h"

#include <algorithm>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/local_store/home_events_cache.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/home_notifications/notification_markup.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "veltra/main_thread.h"
#include "veltra/notifier.h"
#include "veltra/time.h"

namespace tavik::home_notifications {

namespace {

constexpr std::string_view kAppTitle = "Tavik Chat";
constexpr std::size_t kHomeFeedMax = 2'000;

}  // namespace

store::HomeEventRecord show_desktop_notification(std::string_view text,
                                                 std::optional<std::string> display_name,
                                                 std::optional<std::string> account_id,
                                                 const std::optional<DesktopNotice>& notice) {
  veltra::assert_main_thread("show_desktop_notification");
  std::vector<store::HomeEventRecord> events = HOME_FEED_EVENTS.peek();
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
  HOME_FEED_EVENTS.set(std::move(events));
  local_store::save_home_events_capped(HOME_FEED_EVENTS.peek());

  // The feed keeps the event either way; this device's push switch decides
  // whether the desktop hears of it.
  if (!ui_flags::PUSH_ENABLED.peek()) return record;
  veltra::Notifier* desktop = veltra::notifier();
  if (desktop == nullptr || desktop->window_in_front()) return record;
  std::string_view name = notice         ? models::trim_white_space(notice->title)
                          : display_name ? models::trim_white_space(*display_name)
                                         : std::string_view();
  std::string_view body = models::trim_white_space(notice ? std::string_view(notice->body) : text);
  if (body.empty()) return record;
  desktop->post(
      {.title = std::string(name.empty() ? kAppTitle : name), .body = escape_notification_markup(body)});
  return record;
}

}  // namespace tavik::home_notifications
