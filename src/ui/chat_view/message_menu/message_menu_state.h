#pragma once
// The message menu's state: the long-press menu's target and its sheets
// (who reacted, the forward sheet and its notice) as one copyable bundle of
// signal handles, and what the view around the menu hands it (the open
// chat, its conversation, the "Copied!" pill, the shell's handlers and what
// the view does for the menu's entries that act on other parts of it). The
// chat view creates the state once with its own. Main thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/message_menu/forward_request.h"
#include "src/ui/chat_view/message_menu/home_reply.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The message whose reactions the reactions sheet shows, and the name its
// empty sheet gives the sender.
struct ReactionsTarget {
  std::uint32_t message_id = 0;  // local id
  std::string sender_name;
  bool operator==(const ReactionsTarget&) const = default;
};

struct MessageMenuState {
  // The local id of the message whose long-press menu is open; negative:
  // none. The rows open the menu through it.
  veltra::Signal<std::int32_t> menu_target;
  // The reactions sheet (none: shut) and its chosen emoji tab.
  veltra::Signal<std::optional<ReactionsTarget>> reactions_target;
  veltra::Signal<std::uint32_t> reactions_tab;
  // The forward sheet (none: shut), its picks in pick order (none: nothing
  // picked), the group whose channels it shows, the groups whose channel
  // lists are loading; the forward outcome notice.
  veltra::Signal<std::optional<ForwardRequest>> forward_request;
  veltra::Signal<std::optional<std::vector<ForwardPick>>> forward_picks;
  veltra::Signal<std::optional<std::string>> forward_expanded;
  veltra::Signal<std::set<std::string>> forward_loads;
  veltra::Signal<std::optional<std::string>> forward_notice;

  bool operator==(const MessageMenuState&) const = default;
};

// Creates the state in its fixed order (call at the top of a body).
MessageMenuState use_message_menu_state();

// What the view hands the menu on every render: the open chat as the shell
// named it, its conversation, the "Copied!" pill, the shell's handlers it
// calls, and what the view does for the entries that act on its other parts
// (a handler not set does nothing).
struct MessageMenuProps {
  std::string chat_id;  // as opened: "home", "self" or the chat's id
  std::string title;
  std::string group_id;  // empty outside a group
  bool is_group = false;
  conversation::Conversation conversation;
  // The "Copied!" pill, which other parts of the view raise too.
  veltra::Signal<bool> copied;
  // A contact card: (account id, display name or "", opened from the chat's
  // own controls).
  veltra::Callback<std::string, std::string, bool> on_open_contact;
  // A note for the own notes chat (a forward to it), with the nonce of the
  // record the notes chat shows for it.
  veltra::Callback<conversation::SelfNote> on_send_self_note;
  // Reply in the Home chat.
  veltra::Callback<HomeReply> on_home_reply;
  // Reply elsewhere: the reply bar on the message, (author as the menu names
  // them, the message).
  veltra::Callback<std::string, wire::ChatMessage> reply;
  // Mention: "@", the member's label and a space appended to the composer,
  // which takes the focus; (the sender's account id, the author as the menu
  // names them: the label of a member without one).
  veltra::Callback<std::string, std::string> mention;
  // "More Emoji": the emoji sheet reacting to the message of this local id.
  veltra::Callback<std::uint32_t> more_emoji;
  // Gift: the cards popup in place of the attach menu.
  veltra::Callback<> open_gift;
  // Mute member and Kick member: the dialog on the message's author, (the
  // author as the menu names them, the reference the member resolves from).
  veltra::Callback<std::string, std::string> mute_member;
  veltra::Callback<std::string, std::string> kick_member;
};

}  // namespace tavik::chat_view
