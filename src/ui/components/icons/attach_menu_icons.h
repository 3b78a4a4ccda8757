/*
 * Each constant joins one icon's shapes to a shared svg frame at compile time, so the finished
 * markup needs no formatting when it is used.
 */
#pragma once
// The attach menu's icons: 22 px line drawings, one per entry.

namespace tavik::components::icons {

#define TAVIK_ATTACH_ICON(paths)                                                                        \
  "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "        \
  "stroke-width=\"1.9\" stroke-linecap=\"round\" stroke-linejoin=\"round\" aria-hidden=\"true\">" paths \
  "</svg>"

// The small circle at the right lies outside the picture's frame, which ends at x 16.5.
inline constexpr const char* kAttachPhotoIcon = TAVIK_ATTACH_ICON(
    "<rect x=\"2.5\" y=\"5\" width=\"14\" height=\"14\" rx=\"2\"/><circle cx=\"7\" "
    "cy=\"9.5\" r=\"1.5\"/><path d=\"M2.5 17l4.5-4.5 3.5 3.5 2.5-2.5 3.5 3.5\"/><circle "
    "cx=\"19.5\" cy=\"12\" r=\"2.5\"/>");
inline constexpr const char* kAttachFileIcon = TAVIK_ATTACH_ICON(
    "<path d=\"M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z\"/><path "
    "d=\"M14 3v5h5\"/><path d=\"M9 13h6\"/><path d=\"M9 17h6\"/>");
inline constexpr const char* kAttachLocationIcon = TAVIK_ATTACH_ICON(
    "<path d=\"M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21z\"/><circle "
    "cx=\"12\" cy=\"9.5\" r=\"2.5\"/>");
inline constexpr const char* kAttachAudioIcon = TAVIK_ATTACH_ICON(
    "<rect x=\"9\" y=\"3\" width=\"6\" height=\"11\" rx=\"3\"/><path d=\"M5 11a7 7 0 0 0 "
    "14 0\"/><path d=\"M12 18v3\"/>");
inline constexpr const char* kAttachContactIcon = TAVIK_ATTACH_ICON(
    "<rect x=\"3\" y=\"4\" width=\"18\" height=\"16\" rx=\"2\"/><circle cx=\"9\" "
    "cy=\"10\" r=\"2.5\"/><path d=\"M5.5 16.5c.8-1.8 2-2.5 3.5-2.5s2.7.7 3.5 2.5\"/><path "
    "d=\"M15 10h3\"/><path d=\"M15 14h3\"/>");

#undef TAVIK_ATTACH_ICON

}  // namespace tavik::components::icons
