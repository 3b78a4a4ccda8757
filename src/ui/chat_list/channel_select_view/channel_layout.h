#pragma once
// The channel view's layout of one group (category -> channel names, as the
// added-channels store keeps it), its keys, and how it follows the service's
// channel list. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_stores/channel_stores.h"

namespace tavik::channel_select_view {

using ChannelLayout = chat_list::TextListMap;

inline constexpr std::string_view kChannelsCategory = "Channels";
inline constexpr std::string_view kLobby = "welcome-lobby";

// group id + "::" + category.
std::string category_key(std::string_view group_id, std::string_view category);
// group id + "::" + category + "::added::" + channel.
std::string channel_key(std::string_view group_id, std::string_view category, std::string_view channel);

// The layout with "Channels" = the lobby and "general" when it has no
// "Channels" entry; none when it has one.
std::optional<ChannelLayout> with_default_layout(const ChannelLayout& layout);

// The "Channels" list the service's cached channels of the group call for,
// or none when nothing should change: no cache entry, no live channel
// listed, or the same list already. The lobby keeps its place.
std::optional<std::vector<std::string>> reconciled_channels(std::string_view group_id,
                                                            const ChannelLayout& layout);

// The live, unarchived names of the group's cached channels: trimmed, without
// the lobby, the archived names and repeats (ASCII case ignored).
std::vector<std::string> live_cached_channel_names(std::string_view group_id);

// Drops the group's local channel renames whose channel the service now
// lists under that name; saves when one went.
void drop_listed_renames(std::string_view group_id, const std::vector<std::string>& listed);

}  // namespace tavik::channel_select_view
