#pragma once
// An event worth telling the user about becomes a Home-feed entry and, while
// the application is not in front and push is on, a desktop notification (through the
// runtime's notifier port). Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/local_store/proto/home_events.pb.h"

namespace tavik::home_notifications {

// What the desktop shows for an event that has a title and a body of its
// own, in place of the display name and the feed's text.
struct DesktopNotice {
  std::string title;
  std::string body;
};

// Appends the event to HOME_FEED_EVENTS (the newest 2,000 kept, saved with
// the capped save), then posts it titled with the display name ("Tavik Chat"
// when there is none) unless this device's push switch
// (ui_flags::PUSH_ENABLED) is off, the window is in front or the text is blank.
// The feed keeps the text as given; the posted body is escaped for the
// desktop's markup. With a `notice`, its title and body are posted instead
// (the same rules: a blank title is "Tavik Chat", a blank body posts
// nothing). Returns the new record; never fails.
store::HomeEventRecord show_desktop_notification(std::string_view text,
                                                 std::optional<std::string> display_name,
                                                 std::optional<std::string> account_id,
                                                 const std::optional<DesktopNotice>& notice = std::nullopt);

}  // namespace tavik::home_notifications
