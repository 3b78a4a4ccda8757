#pragma once
// Whether the signed-in member may post in a chat, as (kind, reason):
//   kind 0: may post (also every chat outside a group: a direct message, the
//           notes chat, a channel that no cached group holds);
//   kind 1: may not; reason 0 a searchable community seen from outside,
//           reason 4 the welcome lobby, other reasons a closed channel;
//   kind 2: not known yet; reason 0 the membership, other reasons the
//           channel's permissions.
// Reads the group signals it consults, so a render that asks follows them.
// Main thread only.
//
// What stands here so far: a chat of a group is "membership unknown" until
// the group is among the user's groups; then the welcome lobby is (1, 4), a
// channel id that the group's cached channel list lacks (2, 1), and every
// other channel postable. The channel rules come with the channel access map.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::postability {

struct PostRestriction {
  std::uint8_t kind = 0;
  std::uint8_t reason = 0;
  bool operator==(const PostRestriction&) const = default;
};

PostRestriction channel_post_restriction(std::string_view group_id, std::string_view channel_key);

// The first cached group whose channel list holds the trimmed channel id;
// none for a blank id. Reads GROUP_CHANNELS_CACHE.
std::optional<std::string> group_of_channel(std::string_view channel_id);

}  // namespace tavik::postability
