#pragma once
// Tests only: the message menu's real state and sheets over a probe that
// keeps the state and props of its last render for the test to read and
// write, as the chat view holds them for the chat the probe opens (its list
// starts empty). Fixtures reset `probed_menu` and `probed_props` as their
// test ends, so no test reads the state another left.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_view/message_menu/forward_sheet.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "src/ui/chat_view/message_menu/reactions_sheet.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::testing {

inline std::optional<MessageMenuState> probed_menu;
inline std::optional<MessageMenuProps> probed_props;

struct MessageMenuProbeProps {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  veltra::Callback<std::string, std::string, bool> on_open_contact;
  veltra::Callback<std::string> on_send_self_note;
  bool operator==(const MessageMenuProbeProps&) const = default;
};

inline veltra::Element MessageMenuProbe(const MessageMenuProbeProps& p) {
  const MessageMenuState s = use_message_menu_state();
  const conversation::Conversation open = conversation::use_conversation(
      {.chat_id = p.chat_id,
       .group_id = p.group_id,
       .is_group = p.is_group,
       .chat_key = [&] { return p.chat_id; },
       .messages = [](const std::string&) { return chat_local::SharedMessages(); },
       .last_seen_mark = [](const std::string&) { return std::optional<std::uint32_t>(); }});
  const MessageMenuProps props{.chat_id = p.chat_id,
                               .title = p.title,
                               .group_id = p.group_id,
                               .is_group = p.is_group,
                               .conversation = open,
                               .copied = veltra::use_signal(false),
                               .on_open_contact = p.on_open_contact,
                               .on_send_self_note = p.on_send_self_note,
                               .on_home_reply = {},
                               .reply = {},
                               .mention = {},
                               .more_emoji = {},
                               .open_gift = {},
                               .mute_member = {},
                               .kick_member = {}};
  probed_menu = s;
  probed_props = props;
  return veltra::fragment({reactions_sheet(props, s), forward_slot(props, s)});
}

}  // namespace tavik::chat_view::testing
