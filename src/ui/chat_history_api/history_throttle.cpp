#include "src/ui/chat_history_api/history_throttle.h"

#include <string>
#include <unordered_map>

#include "veltra/time.h"

namespace tavik::api {

namespace {

constexpr std::size_t kMaxEntries = 4096;

std::unordered_map<std::string, std::int64_t>& refused_at() {
  thread_local std::unordered_map<std::string, std::int64_t> map;
  return map;
}

}  // namespace

void history_fetch_mark(std::string_view channel_id) {
  auto& map = refused_at();
  map[std::string(channel_id)] = veltra::wall_clock_unix_ms();
  while (map.size() > kMaxEntries) map.erase(map.begin());
}

bool history_fetch_recent(std::string_view channel_id) {
  const auto& map = refused_at();
  auto found = map.find(std::string(channel_id));
  return found != map.end() && veltra::wall_clock_unix_ms() - found->second < kHistoryRefusalPauseMs;
}

void history_fetch_clear(std::string_view channel_id) { refused_at().erase(std::string(channel_id)); }

namespace testing {
void reset_history_throttle() { refused_at().clear(); }
}  // namespace testing

}  // namespace tavik::api
