#pragma once
// The composer's text area grows with its text (page/composer_autosize.js,
// embedded). Main thread only.

namespace tavik::chat_view {

// The composer grows with its text up to 220 px; guarded by a window flag,
// so evaluating it again in the same page does nothing. Fire-and-forget.
void install_composer_autosize();

}  // namespace tavik::chat_view
