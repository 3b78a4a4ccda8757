#pragma once
// One DM channel summary as the chat API lists it: the account's own
// channels (GET /v1/me/dm-channels) and an inspected account's
// (GET /v1/le/inspect/dm-channels) share the record and its decoder. Absent
// or null texts are empty, an absent message id is 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::models {

struct DmChannelSummary {
  std::string channel_id;
  std::string peer_tavikaccountid;
  std::string peer_username;
  std::string peer_display_name;
  std::string discovery_method;
  std::string last_message;
  std::int64_t last_message_id = 0;
  std::optional<std::string> created_at;  // as sent
  bool operator==(const DmChannelSummary&) const = default;
};

// The "dm_channels" of a JSON object (parsed strictly; a missing member is
// an empty list). None when the text is no object, the member is no array,
// or an item lacks channel_id, peer_tavikaccountid or peer_username or holds
// a member of the wrong type: the whole answer is refused.
std::optional<std::vector<DmChannelSummary>> parse_dm_channel_list(std::string_view text);

}  // namespace tavik::models
