#pragma once
// Composer: the bottom slot of the chat screen while the user may write (or
// sees a locked composer): the suggestion lists, the typing line, the bar
// with the attach and gift buttons, the text area "chat-composer-input"
// with its emoji button, the send or voice button, and the character
// counter. A component of its own, so a keystroke re-renders only it. The
// text area has no key handler: Enter is a line break, and only the action
// button sends.

#include <string>

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

struct ComposerProps {
  std::string chat_id;
  std::string title;
  std::string group_key;  // the group id, else the chat id
  bool is_group = false;
  bool embedded = false;
  PostingGate gate;
  ChatViewState state;
  veltra::Callback<SelfNote> on_self_note;  // the own notes' sends
  bool operator==(const ComposerProps&) const = default;
};

veltra::Element Composer(const ComposerProps& props);

}  // namespace tavik::chat_view
