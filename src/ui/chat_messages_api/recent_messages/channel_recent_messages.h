#pragma once
// CHANNEL_RECENT_MESSAGES: per channel id, the message rows the message API
// fetched recently. In memory only; empty at every start and after sign-out.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::api {

struct RecentMessageRow {
  std::string sender_id;
  std::string body;
  std::int64_t seq = 0;
  std::int64_t time_ms = 0;
  bool operator==(const RecentMessageRow&) const = default;
};

using RecentMessages = std::map<std::string, std::vector<RecentMessageRow>, std::less<>>;

namespace detail {
inline RecentMessages no_recent_messages() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<RecentMessages> CHANNEL_RECENT_MESSAGES{detail::no_recent_messages};

}  // namespace tavik::api
