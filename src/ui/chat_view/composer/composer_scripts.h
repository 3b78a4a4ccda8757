#pragma once
// Writing the composer's text area from the native side: its value changes
// only in the page, so these scripts set it (evaluated without waiting).
// Main thread only.

#include <string>
#include <string_view>

namespace tavik::chat_view {

// The composer's text area id, shared with the page scripts.
inline constexpr std::string_view kComposerInputId = "chat-composer-input";

// The script of set_composer_text (composer.h).
std::string set_composer_text_script(std::string_view text);

// Takes a sent text out of the text area (page/composer_clear_sent.js):
// `sent` is the text it held when Send was pressed. What was typed after the
// press stays, and the area reports its new text through its input event, so
// the page's listeners and the composer's signal see it too.
std::string clear_sent_script(std::string_view sent);
void clear_sent_from_composer(std::string_view sent);

}  // namespace tavik::chat_view
