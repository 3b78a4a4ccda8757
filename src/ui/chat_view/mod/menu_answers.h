#pragma once
// What the chat view does when the message menu or a row asks for another
// part of the view: the reply bar on a message, the emoji sheet in reaction
// mode, and the props the menu's area gets (the open chat, its conversation,
// the "Copied!" pill, the shell's handlers and these answers). Main thread
// only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The reply bar on `m`, as Reply sets it outside Home: "{author}: {preview}"
// and the message's server id (else its local id).
void reply_to_message(const ChatViewState& s, std::string_view author, const wire::ChatMessage& m);

// The emoji picker in reaction mode ("More Emoji") for the message of local
// id `local_id`, on its emoji tab; the other composer popups shut.
void open_reaction_picker(const ChatViewState& s, std::uint32_t local_id);

// Adds "@<label> " to the composer for `account`, named as the group
// `group_key` labels it, else as `shown`, and focuses the composer: the
// menu's Mention and a search card's name.
void mention_in_composer(const ChatViewState& s, const std::string& group_key, std::string_view account,
                         std::string_view shown);

MessageMenuProps message_menu_props(const ChatViewProps& p, const ChatViewState& s);

}  // namespace tavik::chat_view
