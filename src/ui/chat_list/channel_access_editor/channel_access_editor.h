#pragma once
// ChannelAccessEditor: the full-window screen "Who can view & post?" for one
// channel of a group. It edits a draft of the channel's access entry with
// the ticks of access_ticks.h; nothing is stored before Save. Save, for an
// owner or a holder of "Manage channels", writes the entry into
// CHANNEL_ACCESS and stores it, then starts the server write for a channel
// with a server id (a channel without one keeps the entry on this device),
// then closes; anyone else sees why not in a dialog and nothing is written.
// Back and "Cancel" close without writing. Main thread only.

#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_list {

// The refusal shown to a member who may not edit the channel's access.
inline constexpr std::string_view kAccessEditRefusal =
    "You don\u2019t have permission to edit who can view & post here.";

struct ChannelAccessEditorProps {
  std::string group_id;
  std::string channel_id;  // the channel's server id; empty while it has none
  std::string channel_name;
  veltra::Callback<> on_close;
  bool operator==(const ChannelAccessEditorProps&) const = default;
};

veltra::Element ChannelAccessEditor(const ChannelAccessEditorProps& props);

}  // namespace tavik::chat_list
