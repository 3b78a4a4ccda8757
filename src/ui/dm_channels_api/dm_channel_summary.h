#pragma once
// One DM channel of the signed-in account as the server lists it (the
// dm_channels of GET /v1/me/dm-channels). Absent texts are empty, an absent
// message id is 0.

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::dm_channels_api {

struct DmChannelSummary {
  std::string channel_id;
  std::string peer_tavikaccountid;
  std::string peer_username;
  std::string peer_display_name;
  std::string discovery_method;
  std::string last_message;
  std::int64_t last_message_id = 0;
  std::optional<std::string> created_at;  // as sent; the merge does not read it
  bool operator==(const DmChannelSummary&) const = default;
};

}  // namespace tavik::dm_channels_api
