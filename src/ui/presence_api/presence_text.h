#pragma once
// The status line of a presence record, for the account screen and the
// contact card. Pure.

#include <cstdint>
#include <string>

#include "src/ui/presence_api/proto/presence_records.pb.h"

namespace tavik::presence {

// "Online"; "Offline" without a last-seen time; else how long ago, from
// "Last seen just now" (under a minute, and any time in the future) through
// minutes, hours, "yesterday" and days to "Last seen" and the UTC date
// ("Last seen Mar 7") from a week on.
std::string presence_text(const Presence& presence, std::int64_t now_unix_seconds);

}  // namespace tavik::presence
