#pragma once
// The send time of a local message, the key of time-sorted message lists.

#include <cstdint>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// Unix seconds: `sent_at_ts` when it is known (above 0); otherwise now less
// the age in the `time` text ("now", "5 mins ago", "1 day ago", ...);
// otherwise now. Huge ages saturate instead of overflowing.
std::int64_t message_effective_time(const wire::ChatMessage& message);

}  // namespace tavik::chat_local
