#pragma once
// The shell's three page-wide style sheets, placed in style elements ahead
// of the application frame on every render.

#include <array>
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

// The families the shell's font stacks name (the page body's, the
// application frame's), generic families left out. Most are other
// platforms' fonts; the host tells the engine which of them this system
// lacks, so it does not search for them at every size and weight.
inline constexpr std::array<std::string_view, 9> kFontStackFamilies = {
    "-apple-system", "BlinkMacSystemFont", "Segoe UI",       "Roboto",          "Helvetica",
    "Arial",         "Apple Color Emoji",  "Segoe UI Emoji", "Noto Color Emoji"};

}  // namespace tavik::app
