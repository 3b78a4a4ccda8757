#pragma once
// The send time of a local message, the key of time-sorted message lists.

#include <cstdint>
#include <string>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// Unix seconds: `sent_at_ts` when it is known (above 0); otherwise now less
// the age in the `time` text ("now", "5 mins ago", "1 day ago", ...);
// otherwise now. Huge ages saturate instead of overflowing.
std::int64_t message_effective_time(const wire::ChatMessage& message);

// The time a message's row shows: its `time` text, except that a record the
// client made as it ran ("now": a send, a local line) shows its send time as
// the local "%H:%M", as a record built from the server's history does. The
// stored record keeps "now"; only a record without a send time shows it.
std::string message_time_label(const wire::ChatMessage& message);

}  // namespace tavik::chat_local
