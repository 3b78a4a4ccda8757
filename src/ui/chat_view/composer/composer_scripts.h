#pragma once
// Writing the composer's text area from the native side: its value changes
// only in the page, so these scripts set it (evaluated without waiting).
// Main thread only.

#include <string>
#include <string_view>

namespace tavik::chat_view {

// The composer's text area id, shared with the page scripts.
inline constexpr std::string_view kComposerInputId = "chat-composer-input";

// Puts `text` into the text area (JSON-quoted; the empty text when it cannot
// be quoted), the caret at its end, focuses it and grows it to fit. A write
// from here passes no input listener, so the composer's signal is the
// caller's to set.
void set_composer_text(std::string_view text);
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
