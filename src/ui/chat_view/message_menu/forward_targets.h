#pragma once
// The chats the forward sheet offers, and the channel rows of an expanded
// group. Both read the signals they consult (a render that calls them
// follows pins, blocks and the channel cache). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::chat_view {

struct ForwardTarget {
  std::string chat_id;  // "self", a group id or a DM chat id
  std::string title;
  std::string origin_label;  // DMs: how the chat began
  std::string photo_url;     // groups
  bool is_group = false;
  bool operator==(const ForwardTarget&) const = default;
};

// Nothing in Law Enforcement mode. Else three runs, in this order and not
// re-sorted: the own notes entries, the user's groups ("Unnamed group" for a
// blank name), the direct messages ("Direct message" when the peer's name is
// blank or the chat id itself; none with oneself, with a blocked peer, or
// with no preview while the stored last text is blank or an audit line).
// Only pinned chats other than `viewed_chat_id` are kept.
std::vector<ForwardTarget> forward_targets(std::string_view viewed_chat_id);

// The states of a group without a visible channel row.
enum class ChannelListState : std::uint8_t {
  Rows = 0,
  NotLoaded = 1,
  AlreadyHere = 2,
  AgreeFirst = 3,
  NoneToPost = 4,
};

struct ForwardChannel {
  std::string id;
  std::string name;
  bool operator==(const ForwardChannel&) const = default;
};

struct ForwardChannels {
  ChannelListState state = ChannelListState::NotLoaded;
  std::vector<ForwardChannel> rows;
  bool operator==(const ForwardChannels&) const = default;
};

// The cached channels of the group the user may post in, each name once,
// without the chat the message comes from.
ForwardChannels forward_channels(std::string_view group_id, std::string_view source_chat_id);

// The text of a state without rows ("" for Rows).
std::string_view channel_state_text(ChannelListState state);

}  // namespace tavik::chat_view
