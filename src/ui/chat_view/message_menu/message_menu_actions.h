#pragma once
// The long-press message menu's handlers. Each acts only while the menu's
// gesture flag is up (the first pointer-down inside the menu raises it), so
// the release of the press that opened the menu triggers nothing. Entries
// whose actions other parts of the view carry out keep a named handler that
// does nothing yet. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/message_menu/message_menu_look.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// One quick reaction: the emoji's picture code and its glyph.
struct QuickReaction {
  std::string_view code;
  std::string_view glyph;
};
inline constexpr QuickReaction kQuickReactions[] = {
    {"1F602", "\U0001F602"}, {"2764", "\u2764\uFE0F"}, {"1F44D", "\U0001F44D"}, {"1F62E", "\U0001F62E"},
    {"1F622", "\U0001F622"}, {"1F389", "\U0001F389"},  {"1F525", "\U0001F525"}, {"1F44F", "\U0001F44F"},
};

// What the menu's handlers work on: the open chat, what the view hands the
// menu, the menu's state, and a copy of the target message (none when its
// key is not in the list).
struct MessageMenuContext {
  std::string chat_id;  // as opened: "home", "self" or the chat's id
  std::string title;
  std::string group_key;
  bool is_group = false;
  MessageMenuProps view;
  MessageMenuState state;
  std::int32_t target = -1;
  std::optional<wire::ChatMessage> message;
  std::string author;  // menu_author_label
};

// The context of the menu open on `menu_target` (reads the list and the
// names the author label needs).
MessageMenuContext message_menu_context(const MessageMenuProps& p, const MessageMenuState& s);

// The backdrop and the sheet: the first pointer-down arms the controls.
void arm_message_menu();
void close_message_menu(const MessageMenuState& s);

void on_menu_backdrop(const MessageMenuContext& c);
// Toggles the reaction, then closes the menu.
void on_menu_reaction(const MessageMenuContext& c, std::string_view emoji);
// The view's emoji sheet in reaction mode for the menu's message, then the
// menu closes.
void on_menu_more_emoji(const MessageMenuContext& c);
// Outside Home: the view's reply bar names the message. In Home: the
// shell's on_home_reply, with the message's origin chat.
void on_menu_reply(const MessageMenuContext& c);
void on_menu_see_who_emoted(const MessageMenuContext& c);
// The view appends "@" + the author's member label + " " to the composer,
// except for the user's own message; the menu closes either way.
void on_menu_mention(const MessageMenuContext& c);
void on_menu_gift(const MessageMenuContext& c, bool greyed);
// Greyed: the reason as a toast, and the menu closes. Else behind the
// delete_message PIN switch ("Delete this message?", "Delete"): the message
// is deleted for everybody (delete_message_locally).
void on_menu_delete(const MessageMenuContext& c, const DeleteEntry& entry);

// The forward sheet for the message, nothing picked; the menu closes.
void on_menu_forward(const MessageMenuContext& c);

// The message's text on the desktop clipboard, unchanged; "Copied to clipboard".
void on_menu_copy_text(const MessageMenuContext& c);
// Without a server id: the still-sending (or, in Home and Self, the
// notes-are-saved) toast. Else the saved set changes at once and the save or
// unsave request starts.
void on_menu_save(const MessageMenuContext& c);
// Refused outside a group, without a server id, or without the pin power,
// each with its toast. Else the pin flips at once and the pin task starts.
void on_menu_pin(const MessageMenuContext& c);
// The view's mute dialog (on "1 day") or kick dialog on the message's author.
void on_menu_mute_member(const MessageMenuContext& c);
void on_menu_kick_member(const MessageMenuContext& c);
// Without a server id: "Can’t copy a link yet — try again in a moment.".
// Else message_link on the clipboard; "Message link copied".
void on_menu_copy_link(const MessageMenuContext& c);

// "https://" + the web front's host + "/m/" + the chat key + "/" + the id.
std::string message_link(std::string_view host, std::string_view chat_key, std::int64_t server_id);

// Entries whose actions are not carried out yet.
void on_menu_report(const MessageMenuContext& c);

}  // namespace tavik::chat_view
