#pragma once
// The line under a direct chat's name: the peer's "@" handle or phone
// number. Main thread only.

#include <string>
#include <string_view>

namespace tavik::chat_view {

// For a DM chat id with a genesis record: empty when the chat began by
// phone, else "@" + its peer user name when not blank. Else, for a DM chat id
// with a stored route reached by phone whose handle holds only digits,
// blanks, "+" and "-": the formatted number. Else "@" + the user name of the
// profile cached for `chat_name` (leading "@"s dropped). Else empty.
std::string chat_title_for(std::string_view chat_id, std::string_view chat_name);

}  // namespace tavik::chat_view
