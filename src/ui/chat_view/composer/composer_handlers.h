#pragma once
// The composer area's handlers: the text area's input and tap, the three
// round controls with their popups, the suggestion rows and the close
// controls of the reply and GIF bars. Each captures the render's gate and
// state; none reaches the server. The chat view's other areas keep their
// handlers in files of their own. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view {

struct ComposerContext {
  std::string chat_id;
  PostingGate gate;
  bool inspection = false;
  ComposerState state;
  veltra::Signal<std::string> chat_key;  // the conversation's key, where typing goes
};

// The text the page reports: cut to the cap (a longer text is written back
// so the page shows what will be sent), stored, and the typing signal told.
// Nothing while the composer is disabled.
void on_composer_input(const ComposerContext& c, const std::string& text);

// An account notice or a group lock: the notice's details. Otherwise nothing.
void open_notice_details(const ComposerContext& c);

void on_text_area_click(const ComposerContext& c);
void on_attach_click(const ComposerContext& c);
void on_gift_click(const ComposerContext& c);
void on_emoji_click(const ComposerContext& c);

// A suggestion row: the typed fragment (`fragment_chars` characters after its
// "@" or "#") is replaced by `sigil`, the label and one blank.
void complete_suggestion(const ComposerState& s, std::size_t fragment_chars, std::string_view sigil,
                         std::string_view label);

void close_reply_bar(const ComposerState& s);
void close_gif_bar(const ComposerState& s);

}  // namespace tavik::chat_view
