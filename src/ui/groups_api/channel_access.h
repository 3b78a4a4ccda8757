#pragma once
// CHANNEL_ACCESS: who may view and who may post in each group channel, kept
// under "app.chat.channel_access". A channel without an entry is open to
// all. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"

namespace tavik::groups_api {

inline constexpr std::string_view kChannelAccessKey = "app.chat.channel_access";

struct ChannelAccess {
  std::vector<std::string> view_roles;  // role ids allowed to view
  std::vector<std::string> send_roles;  // role ids allowed to post
  bool view_all = false;
  bool send_all = false;  // still subject to viewing
  bool operator==(const ChannelAccess&) const = default;
};

// Channel id -> its access entry.
using ChannelAccessEntries = std::map<std::string, ChannelAccess, std::less<>>;

// The stored map; empty when absent or undecodable.
ChannelAccessEntries load_channel_access();
// Writes the whole map under the key.
void save_channel_access(const ChannelAccessEntries& entries);

inline app_client_store::StoredSignal<ChannelAccessEntries> CHANNEL_ACCESS{load_channel_access,
                                                                           save_channel_access};

}  // namespace tavik::groups_api
