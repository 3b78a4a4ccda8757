#pragma once
// The texts of the ban and restriction notice. Times are shown in the
// system's time zone with English month names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::moderation_until {

// "Your account <id> has been banned<tail>." or the restriction's longer
// text, the tail saying how long it lasts (" permanently", " until ...",
// or nothing); "Your account" without an id when `account_id` is empty.
std::string ban_notice_text(bool banned, std::optional<std::int64_t> expires_at_ms, bool permanent,
                            std::string_view account_id);

// The local date of a decision ("5 Mar 2026"); none without a time above 0.
std::optional<std::string> format_ban_date(std::optional<std::int64_t> decided_at_ms);

}  // namespace tavik::moderation_until
