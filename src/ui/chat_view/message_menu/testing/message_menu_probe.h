#pragma once
// Tests only: the message menu's real state, menu and sheets over a probe
// that keeps the state and props of its last render for the test to read and
// write, as the chat view holds them for the chat the probe opens (its list
// starts empty). The menu shows under the real posting gate of that chat,
// and what it asks of the rest of the view goes to the test's callbacks.
// Fixtures reset `probed_menu` and `probed_props` as their test ends, so no
// test reads the state another left.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::testing {

inline std::optional<MessageMenuState> probed_menu;
inline std::optional<MessageMenuProps> probed_props;

struct MessageMenuProbeProps {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  veltra::Callback<std::string, std::string, bool> on_open_contact;
  veltra::Callback<conversation::SelfNote> on_send_self_note;
  veltra::Callback<HomeReply> on_home_reply;
  veltra::Callback<std::string, wire::ChatMessage> reply;
  veltra::Callback<std::string, std::string> mention;
  veltra::Callback<std::uint32_t> more_emoji;
  veltra::Callback<> open_gift;
  veltra::Callback<std::string, std::string> mute_member;
  veltra::Callback<std::string, std::string> kick_member;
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
                               .on_home_reply = p.on_home_reply,
                               .reply = p.reply,
                               .mention = p.mention,
                               .more_emoji = p.more_emoji,
                               .open_gift = p.open_gift,
                               .mute_member = p.mute_member,
                               .kick_member = p.kick_member};
  const PostingGate gate =
      derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group));
  probed_menu = s;
  probed_props = props;
  return veltra::fragment(
      {reactions_sheet(props, s), forward_slot(props, s), message_menu(props, s, gate.post_kind == 0)});
}

}  // namespace tavik::chat_view::testing
