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

// Empties the text area and reports it through its input event, so the
// page's listeners see the empty text too.
void clear_composer_input();
inline constexpr std::string_view kClearComposerScript =
    "const input = document.getElementById('chat-composer-input');"
    "if (!input) return;"
    "input.value = '';"
    "input.dispatchEvent(new Event('input', {bubbles: true}));"
    "if (typeof input.setSelectionRange === 'function') input.setSelectionRange(0, 0);";

}  // namespace tavik::chat_view
