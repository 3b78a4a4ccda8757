#pragma once
// Call lines found in a fetched history page. A call line without an outcome
// that is older than 7800 s belongs to a call that will never end properly:
// it is closed as "ended" in the stored list so the chat stops offering it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::history_sync {

inline constexpr std::int64_t kStaleCallAgeSecs = 7800;

// Forgets finished calls, closes stale open ones in the channel's stored
// list and announces the channel's newest open group call. `now_secs` is
// Unix seconds.
void settle_history_call_lines(std::string_view channel_id, const std::vector<wire::MessageRow>& rows,
                               std::int64_t now_secs);

// The same closing of open call lines applied to a list in hand (the list an
// open chat shows, which it stores itself); true when a line changed.
bool settle_call_lines_in(std::vector<wire::ChatMessage>& messages, const std::vector<wire::MessageRow>& rows,
                          std::int64_t now_secs);

}  // namespace tavik::history_sync
