#pragma once
// The shell's three page-wide style sheets, placed in style elements ahead
// of the application frame on every render.

#include <string_view>

namespace tavik::app {

// Page layout, wrapping, selection, scroll containment and the shared
// utility classes (tc-nowrap-ellipsis, tc-drag-scroll) under #main.
extern const std::string_view kGlobalStyleSheet;

// The sign-in screen's palette and classes; every rule is scoped under
// .login-screen, so nothing reaches another screen.
extern const std::string_view kLoginScreenStyleSheet;

// The theme: the --tc-* custom properties on :root, and the page body.
extern const std::string_view kPaletteStyleSheet;

}  // namespace tavik::app
