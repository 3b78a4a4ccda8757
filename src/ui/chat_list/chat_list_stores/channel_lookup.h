#pragma once
// Lookups over a group's cached channels and the channel view's keys.
// Channel names compare ignoring ASCII case. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_list {

// "welcome-lobby" and "agree", exactly.
bool is_welcome_lobby_slug(std::string_view name);
// "Welcome Lobby" for "welcome-lobby"; any other name unchanged.
std::string channel_display_name(std::string_view name);

// The channel names the group's channel list shows, in order: the cached
// channels (by display order, creation text, name) that are neither
// archived nor Welcome Lobby, then the names of `extra` created or added on
// this device, with "welcome-lobby" exactly once, where `extra` put its first
// Welcome Lobby name (else first).
std::vector<std::string> ordered_group_channels(std::string_view group_id,
                                                const std::vector<std::string>& extra);

// The trimmed id of the group's first cached channel named `name` (trimmed);
// none when there is none.
std::optional<std::string> find_cached_channel_id(std::string_view group_id, std::string_view name);

struct LocalChannelKey {
  std::string group_id;
  std::string category;
  std::string channel;
  bool added = false;
  bool operator==(const LocalChannelKey&) const = default;
};

// "group::category::channel", or "group::category::added::channel" for a
// channel added on this device; anything else is no key.
std::optional<LocalChannelKey> parse_local_channel_key(std::string_view key);

}  // namespace tavik::chat_list
