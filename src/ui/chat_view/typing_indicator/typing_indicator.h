#pragma once
// TypingIndicator: the one line above the composer that says who is typing
// in the open chat, from the shared typing state that received typing frames
// fill. While mounted it drops expired typists once a second, so the line
// goes when nobody has typed for six seconds. Main thread only.

#include <string>
#include <string_view>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::typing_indicator {

struct TypingIndicatorProps {
  std::string group_id;   // the group of a group chat
  std::string peer_name;  // the chat's name, for a typist outside groups
  veltra::Signal<std::string> chat_id;
  bool is_group = false;
  bool operator==(const TypingIndicatorProps&) const = default;
};

veltra::Element TypingIndicator(const TypingIndicatorProps& props);

// The name shown for one typist of the chat: in a group the member's
// nickname, else its display name; outside groups the chat's name for the
// direct chat's peer (or when no peer is known), anyone else's own display
// name; "Someone" when empty.
std::string typist_name(const TypingIndicatorProps& props, std::string_view chat_id,
                        std::string_view account_id);

}  // namespace tavik::chat_view::typing_indicator
