#pragma once
// The channels of a group that the user can open: what a group's row counts
// as unread and what Home's lines come from. A channel the user may not see,
// or one archived (by the service or on this device), is left out: its
// messages could never be read, so they must not keep a group unread.
// Reads subscribe. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_list {

struct OpenableChannel {
  std::string id;    // trimmed, never empty
  std::string name;  // as the channel list shows it; empty when unnamed
};

// The group's cached channels the member may see (can_view_channel) that
// are not archived, sorted by id, each id once.
std::vector<OpenableChannel> openable_channels(std::string_view group_id);

}  // namespace tavik::chat_list
