#pragma once
// How a direct message began, and the picture to show for it: a chat that
// began through a phone number shows no picture, so that a number alone
// never reveals a face. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

// True when the newest "found ... by ..." audit line of the chat names, after
// its first " by ", a text containing "phone" in any letter case; without
// such a line the same test runs on the method of the chat's DM genesis
// record; without a record, false.
bool dm_origin_matches(std::string_view chat_id);

// Empty for a chat that began through a phone number; else the cached
// picture of the peer (named by the genesis record or the chat id), else the
// genesis record's peer picture, each trimmed; empty when neither is known.
std::string dm_origin_label(std::string_view chat_id);

// The picture a direct message shows for its peer; none for a chat that
// began through a phone number, or when no picture is known.
std::optional<std::string> dm_origin_text(std::string_view chat_id);

}  // namespace tavik::api
