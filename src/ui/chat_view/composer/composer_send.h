#pragma once
// Sending what the composer holds: a text, or a chosen GIF with the text as
// its caption. The message shows at once as an optimistic record in the
// conversation, the text it held at the press leaves the composer (what was
// typed after the press stays), its reply and GIF bars clear, and a
// detached task sends it (conversation/send_task.h; never in the own notes
// or Home: their notes go to the note sender). A text send may first ask for
// the PIN; the message is then read from the composer at confirmation. A
// shared contact or place goes the same way. Main thread only.

#include <string>
#include <string_view>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "veltra/vdom/callback.h"

namespace tavik::chat_view {

// The send proper; nothing once the composer is gone or for a blank text
// without a GIF. A blocked mention puts the text back into the composer
// while it is there (not a GIF's caption).
void send_composer_message(const SendContext& context);

// The PIN switch of a text send: own notes, group, else direct message.
std::string_view send_gate_key(bool home_or_self, bool is_group);

// The five-line body of a GIF send (marker, title or "GIF", address, its
// texts, the caption), each line free of line feeds.
std::string gif_message_body(const GifSelection& gif, std::string_view caption);

}  // namespace tavik::chat_view
