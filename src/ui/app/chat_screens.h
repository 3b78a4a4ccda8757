#pragma once
// Every kind of chat the chat view shows is shown one way: Home, a direct
// chat, the own notes, a group channel (from the chat list or from the
// channel list) and a group's info screen over one of its channels. This is
// the one place that fills the view's handlers for all of them, so a handler
// one kind answers is never left empty in another. Main thread only.

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "src/ui/app/shell_handlers.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/element.h"

namespace tavik::app {

// The screen a chat view is shown for; Home is the Home tab's feed.
using ChatScreen = std::variant<screens::Home, screens::Chat, screens::GroupChat, screens::GroupInfo>;

enum class ChatKind { Home, Direct, SelfNotes, GroupChannel, GroupInfo };

ChatKind chat_kind(const ChatScreen& shown);

// The view's handlers for `shown`, answered through the shell's handlers.
chat_view::ChatViewCallbacks chat_view_callbacks(const ShellHandlers& h, const ChatScreen& shown);

// A handler that a kind leaves empty on purpose, because the view's own
// answer is meant there; every other handler of every kind is filled.
struct ViewOwnHandler {
  ChatKind kind;
  std::string_view member;  // as callback_states names it
  std::string_view reason;
};
std::span<const ViewOwnHandler> view_own_handlers();

// The title a chat screen shows: a direct chat's peer name from its DM
// details once they have come (dm_peer_display_name), else the title it was
// opened with; a group channel's or the notes' own title. It reads the DM
// details, so a chat opened before they arrive follows them, as its
// chat-list row does.
std::string shown_chat_title(const screens::Chat& chat);

// The chat view of a chat screen, a channel of the channel list or a
// group's info screen: its props from the screen, its handlers from
// chat_view_callbacks, keyed so that the state made once per view follows
// the chat.
veltra::Element chat_view_screen(const ShellHandlers& h, const ChatScreen& shown);

}  // namespace tavik::app
