#pragma once
// Sending what the composer holds: a text, or a chosen GIF with the text as
// its caption. The message shows at once as an optimistic record, the
// composer and its reply and GIF bars clear, and a detached task sends it
// (never in the own notes or Home: their notes go to the note sender). A text
// send may first ask for the PIN; the message is then read from the
// composer at confirmation. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/chat_messages/gif_selection.h"
#include "src/ui/chat_view/mod/chat_view_state.h"

namespace tavik::chat_view {

// What the composer's send callback captured at render time.
struct SendContext {
  std::string chat_id;
  bool posting_open = false;  // post kind 0
  bool home_or_self = false;
  bool is_group = false;
  ChatViewState state;
  veltra::Callback<SelfNote> on_self_note;  // takes what the own notes send
};

// The composer's send action: nothing while posting is closed; a non-blank
// text without a GIF goes through the PIN gate of its chat kind.
void confirm_and_send(const SendContext& context);

// The send proper; nothing once the view is gone or for a blank text
// without a GIF.
void send_composer_message(const SendContext& context);

// The next local id of the open list: never one the list already holds,
// whatever merged into it. Takes it (next_local_id moves past it).
std::uint32_t take_local_id(const ChatViewState& s);

// An outgoing record as a send shows it at once.
using conversation::optimistic_record;

// The PIN switch of a text send: own notes, group, else direct message.
std::string_view send_gate_key(bool home_or_self, bool is_group);

// The five-line body of a GIF send (marker, title or "GIF", address, its
// texts, the caption), each line free of line feeds.
std::string gif_message_body(const GifSelection& gif, std::string_view caption);

}  // namespace tavik::chat_view
