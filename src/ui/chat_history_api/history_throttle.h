#pragma once
// A channel whose history the server refused with a 4xx answer is not asked
// again for 8000 ms. Main thread only; never persisted.

#include <cstdint>
#include <string_view>

namespace tavik::api {

inline constexpr std::int64_t kHistoryRefusalPauseMs = 8000;

// Records a refusal now (wall clock).
void history_fetch_mark(std::string_view channel_id);
// True within 8000 ms of the channel's last refusal.
bool history_fetch_recent(std::string_view channel_id);
void history_fetch_clear(std::string_view channel_id);

}  // namespace tavik::api
