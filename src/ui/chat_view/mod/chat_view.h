#pragma once
// ChatView: the open conversation (a direct message, the own notes, a group
// channel) and the pseudo chats "home" and "self". While a Law Enforcement
// inspection is active every other chat shows the read-only inspection view
// instead. The view answers the shell only through its callbacks.
//
// What the shell hands the view: one props record, copied on every render,
// and the handlers through which the view answers the shell. Main thread
// only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "veltra/hook_registry.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

using conversation::SelfNote;

// A handler that is not set does nothing.
struct ChatViewCallbacks {
  veltra::Callback<> on_back;  // leave the chat screen
  // A contact card: (account id, display name or "", opened from the chat's
  // own controls).
  veltra::Callback<std::string, std::string, bool> on_open_contact;
  veltra::Callback<std::string, std::string> on_open_chat;  // (chat id, title or "")
  // A Home line's chat (its chat-list entry id) and the message (a server id)
  // to bring into view there.
  veltra::Callback<std::string, std::optional<std::int64_t>> on_open_listed_chat;
  // The Home gear; while unset it raises HOME_SETTINGS_OPEN itself.
  veltra::Callback<> on_open_home_settings;
  // The header's title; while unset the title opens the info panel.
  veltra::Callback<> on_title_tap;
  // The message menu's Reply in the Home chat.
  veltra::Callback<HomeReply> on_home_reply;
  // A note for the own notes chat: kept, and sent to the notes channel.
  veltra::Callback<SelfNote> on_send_self_note;
  // A member row of the info panel: its avatar and its name open the
  // member's contact card, (account id, display name, group id).
  veltra::Callback<std::string, std::string, std::string> on_member_avatar_tap;
  veltra::Callback<std::string, std::string, std::string> on_member_name_tap;
  bool operator==(const ChatViewCallbacks&) const = default;
};

// Every handler by its member name ("on_back", ...) with whether it is set,
// in declaration order. A handler added to the struct and not to this list
// does not compile, so the shell's test of every kind of chat sees it.
std::vector<veltra::HookMemberState> callback_states(const ChatViewCallbacks& callbacks);

struct ChatViewProps {
  std::optional<std::uint64_t> focus_message_id;  // a server id to bring into view
  // The reply bar opens on the focus message once it is in the list, as the
  // message menu's Reply sets it (a reply asked for on a Home line).
  bool reply_to_focus = false;
  std::string chat_id;  // "home", "self", a DM id or a channel's chat id
  std::string title;
  std::string group_id;    // empty outside a group
  std::string group_name;  // empty: the title is shown
  std::string subtitle;
  // Used for "home", and for "self" while the self-notes hold is on; for
  // other chats only when nothing is stored.
  std::optional<ChatMessageList> preloaded_messages;
  ChatViewCallbacks callbacks;
  bool embedded = false;       // the bottom bars drop the safe-area inset
  bool hide_composer = false;  // the composer slot shows nothing
  bool is_group = false;
  bool open_group_info = false;
  bool operator==(const ChatViewProps& other) const;
};

// Two lists are equal when their messages encode to the same bytes.
bool same_messages(const std::optional<ChatMessageList>& a, const std::optional<ChatMessageList>& b);

// A thin wrapper: it picks the inspection view or the chat body, each a
// component of its own, so a flip of the inspection while the chat is open
// unmounts one and mounts the other rather than changing the body's hooks.
veltra::Element ChatView(const ChatViewProps& props);

}  // namespace tavik::chat_view
