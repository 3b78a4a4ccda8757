/*
 * Holds the wall-clock time of each channel's last refusal in one map; an entry whose pause has
 * run out stays there until a page decodes or the size cap drops it.
 */
#include "src/ui/chat_history_api/history_throttle.h"

#include <string>
#include <unordered_map>

#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

constexpr std::size_t kMaxEntries = 4096;

veltra::GlobalState<std::unordered_map<std::string, std::int64_t>> HISTORY_REFUSED_AT;
std::unordered_map<std::string, std::int64_t>& refused_at() { return *HISTORY_REFUSED_AT; }

}  // namespace

void history_fetch_mark(std::string_view channel_id) {
  auto& map = refused_at();
  map[std::string(channel_id)] = veltra::wall_clock_unix_ms();
  while (map.size() > kMaxEntries) map.erase(map.begin());
}

bool history_fetch_recent(std::string_view channel_id) {
  const auto& map = refused_at();
  auto found = map.find(std::string(channel_id));
  // The bound is strict: 7999 ms after the mark the channel is still paused, at 8000 ms it may be
  // asked again.
  return found != map.end() && veltra::wall_clock_unix_ms() - found->second < kHistoryRefusalPauseMs;
}

void history_fetch_clear(std::string_view channel_id) { refused_at().erase(std::string(channel_id)); }

}  // namespace tavik::api
