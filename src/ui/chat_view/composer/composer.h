#pragma once
// Composer: the bottom slot of the chat screen while the user may write (or
// sees a locked composer): the suggestion lists, the typing line, the bar
// with the attach and gift buttons, the text area "chat-composer-input"
// with its emoji button, the send or voice button, and the character
// counter. A component of its own, so a keystroke re-renders only it. The
// text area has no key handler: Enter is a line break, and only the action
// button sends; the send itself and the voice note are the caller's.

#include <string>

#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

struct ComposerProps {
  std::string chat_id;
  std::string title;
  std::string group_key;  // the group id, else the chat id
  bool is_group = false;
  bool embedded = false;
  PostingGate gate;
  ComposerState state;
  conversation::Conversation conversation;
  veltra::Signal<std::string> peer_display_name;  // a direct message's other party
  veltra::Callback<> on_send;                     // the action button's send
  veltra::Callback<> on_voice;                    // the action button's voice note
  bool operator==(const ComposerProps&) const = default;
};

veltra::Element Composer(const ComposerProps& props);

}  // namespace tavik::chat_view
