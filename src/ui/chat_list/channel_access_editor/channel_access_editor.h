#pragma once
// ChannelAccessEditor: an overlay over the group's screen for one channel's
// access. It shows the channel's name and a Close button; a click on Close or
// on the backdrop calls on_close, a click inside the card does not. Who may
// view and post is not editable here yet. Main thread only.

#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_list {

struct ChannelAccessEditorProps {
  std::string group_id;
  std::string channel_id;
  std::string channel_name;
  veltra::Callback<> on_close;
  bool operator==(const ChannelAccessEditorProps&) const = default;
};

veltra::Element ChannelAccessEditor(const ChannelAccessEditorProps& props);

}  // namespace tavik::chat_list
