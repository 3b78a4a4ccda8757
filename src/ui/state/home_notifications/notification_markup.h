#pragma once
// The desktop reads a notification's body as markup ("<b>", "&amp;"), while
// the texts put there are plain: user names and messages that other people
// chose. Escaping them keeps them as typed.

#include <string>
#include <string_view>

namespace tavik::home_notifications {

// "&", "<", ">", "\"" and "'" as entities; everything else as it is.
std::string escape_notification_markup(std::string_view text);

}  // namespace tavik::home_notifications
