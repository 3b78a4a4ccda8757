/*
 * Builds complete SVG documents at compile time by pasting each icon's shapes into a shared frame
 * macro. Every constant is a view of a string literal, so it stays valid for the whole run and
 * needs no owner. The macros are undefined at the end to keep them from reaching including files,
 * so a new icon that uses them must stand above those lines.
 */
#pragma once
// The settings screen's own line icons: 24-unit view boxes, no fill, a
// current-colour stroke 1.8 wide with round ends (the exceptions say so).
// Constants of ours, set as inner markup.

#include <string_view>

namespace tavik::settings {

// Both arguments must be string literals, because the pieces are joined as adjacent literals; a
// variable here would not compile. The 100% sizes leave the size to the holder, and the stroke
// scales with it: 1.8 units in a 20-pixel holder come out at 1.8 * 20 / 24 = 1.5 pixels.
#define TAVIK_SETTINGS_ICON_WIDTH(width, body)                                                       \
  "<svg viewBox=\"0 0 24 24\" width=\"100%\" height=\"100%\" fill=\"none\" stroke=\"currentColor\" " \
  "stroke-width=\"" width "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" body "</svg>"
#define TAVIK_SETTINGS_ICON(body) TAVIK_SETTINGS_ICON_WIDTH("1.8", body)
// One outline behind three icons, which differ in stroke width or an added tick, so an edit here
// changes all of them.
#define TAVIK_SETTINGS_SHIELD "<path d=\"M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z\"/>"

// With no fill, the inner circle is a small ring: its stroke covers radii 1.1 to 2.9 and leaves
// the centre open.
inline constexpr std::string_view kRingDotIcon =
    TAVIK_SETTINGS_ICON("<circle cx=\"12\" cy=\"12\" r=\"9\"/><circle cx=\"12\" cy=\"12\" r=\"2\"/>");
inline constexpr std::string_view kPersonIcon =
    TAVIK_SETTINGS_ICON("<circle cx=\"12\" cy=\"8\" r=\"4\"/><path d=\"M4 21c0-4 4-6 8-6s8 2 8 6\"/>");
inline constexpr std::string_view kCalendarIcon = TAVIK_SETTINGS_ICON(
    "<rect x=\"3\" y=\"5\" width=\"18\" height=\"16\" rx=\"2\"/><path d=\"M3 10h18M8 3v4M16 3v4\"/>");
// The head's arc runs from 5 9.5 to 19 9.5 with radius 7, so its centre is 12 9.5, where the hole
// sits; move both together.
inline constexpr std::string_view kMapPinIcon = TAVIK_SETTINGS_ICON(
    "<path d=\"M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21z\"/>"
    "<circle cx=\"12\" cy=\"9.5\" r=\"2.5\"/>");
inline constexpr std::string_view kMonitorIcon = TAVIK_SETTINGS_ICON(
    "<rect x=\"3\" y=\"4\" width=\"18\" height=\"12\" rx=\"2\"/><path d=\"M12 16v4M8 20h8\"/>");
inline constexpr std::string_view kShieldIcon = TAVIK_SETTINGS_ICON_WIDTH("2", TAVIK_SETTINGS_SHIELD);
inline constexpr std::string_view kLeShieldIcon = TAVIK_SETTINGS_ICON_WIDTH("1.9", TAVIK_SETTINGS_SHIELD);
inline constexpr std::string_view kSpeechBubbleIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M21 12a8 8 0 0 1-11.6 7.1L4 20l1.1-4.6A8 8 0 1 1 21 12z\"/>");
inline constexpr std::string_view kPaperPlaneIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M21 3L3 10.5l7 2.5 2.5 7z\"/><path d=\"M21 3L10 13\"/>");
// Solid shapes, so it bypasses the stroke frame. The eyes belong to the same path as the bubbles
// and are drawn in the opposite direction, which cuts them out as holes under SVG's default
// nonzero fill rule; reversing their sweep flag would fill them in.
inline constexpr std::string_view kWeChatIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"100%\" height=\"100%\" fill=\"currentColor\" stroke=\"none\">"
    "<path d=\"M9 3C4.6 3 1 6 1 9.6c0 2 1.1 3.8 2.9 5l-.7 2.2 2.6-1.3c.9.3 2 .5 3.2.5h.5a5.8 5.8 0 0 "
    "1-.2-1.6C9.3 10.8 12.6 8 16.8 8h.5C16.6 5.1 13.2 3 9 3zm-3 4.2a1 1 0 1 1 0 2 1 1 0 0 1 0-2zm6 0a1 1 0 1 "
    "1 "
    "0 2 1 1 0 0 1 0-2zM16.8 9.3c-3.5 0-6.3 2.3-6.3 5.1s2.8 5.1 6.3 5.1c.8 0 1.5-.1 2.2-.3l2.1 "
    "1.1-.6-1.8c1.5-1 "
    "2.5-2.4 2.5-4.1 0-2.8-2.8-5.1-6.2-5.1zm-2.2 2.9a.9.9 0 1 1 0 1.8.9.9 0 0 1 0-1.8zm4.3 0a.9.9 0 1 1 0 "
    "1.8.9.9 "
    "0 0 1 0-1.8z\"/></svg>";
// The small circle looks solid without a fill, since half the stroke, 0.9, is more than its radius
// of 0.6.
inline constexpr std::string_view kWarningIcon = TAVIK_SETTINGS_ICON(
    "<path d=\"M12 3L2 20h20z\"/><path d=\"M12 10v4\"/><circle cx=\"12\" cy=\"17\" r=\"0.6\"/>");
inline constexpr std::string_view kTrashIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13\"/>");
inline constexpr std::string_view kShieldTickIcon =
    TAVIK_SETTINGS_ICON(TAVIK_SETTINGS_SHIELD "<path d=\"M8.5 12l2.5 2.5 4.5-5\"/>");
// The slash ends on the ring: 5.6 is 6.4 from the centre on both axes, about 9.05 along the
// diagonal against a radius of 9.
inline constexpr std::string_view kBlockIcon =
    TAVIK_SETTINGS_ICON("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M5.6 5.6l12.8 12.8\"/>");
inline constexpr std::string_view kTrashLidIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M3 6h18M8 6V4h8v2M5 6l1 15h12l1-15M10 11v6M14 11v6\"/>");
inline constexpr std::string_view kMicrophoneIcon = TAVIK_SETTINGS_ICON(
    "<rect x=\"9\" y=\"3\" width=\"6\" height=\"11\" rx=\"3\"/><path d=\"M5 11a7 7 0 0 0 14 0M12 18v3\"/>");
// One literal ends in a minus sign that belongs to the 5.7 opening the next, so no space may come
// between them.
inline constexpr std::string_view kGlobeIcon = TAVIK_SETTINGS_ICON(
    "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M3 12h18M12 3c2.5 2.7 3.8 5.7 3.8 9s-1.3 6.3-3.8 "
    "9c-2.5-2.7-3.8-"
    "5.7-3.8-9S9.5 5.7 12 3z\"/>");
inline constexpr std::string_view kBellIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M6 16V11a6 6 0 0 1 12 0v5l2 2H4z\"/><path d=\"M10 20a2 2 0 0 0 4 0\"/>");
inline constexpr std::string_view kPadlockIcon = TAVIK_SETTINGS_ICON(
    "<rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" rx=\"2\"/><path d=\"M8 11V7a4 4 0 0 1 8 0v4\"/>");
inline constexpr std::string_view kCloudIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M7 18a4.5 4.5 0 0 1-.5-9A6 6 0 0 1 18 8.5 4.8 4.8 0 0 1 17.5 18z\"/>");
inline constexpr std::string_view kListIcon = TAVIK_SETTINGS_ICON(
    "<path d=\"M8 6h13M8 12h13M8 18h13\"/><circle cx=\"4\" cy=\"6\" r=\"1\"/>"
    "<circle cx=\"4\" cy=\"12\" r=\"1\"/><circle cx=\"4\" cy=\"18\" r=\"1\"/>");
inline constexpr std::string_view kSignOutIcon =
    TAVIK_SETTINGS_ICON("<path d=\"M15 4h3a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-3M10 16l-4-4 4-4M6 12h11\"/>");
inline constexpr std::string_view kChevronIcon = TAVIK_SETTINGS_ICON("<path d=\"M9 6l6 6-6 6\"/>");

#undef TAVIK_SETTINGS_SHIELD
#undef TAVIK_SETTINGS_ICON
#undef TAVIK_SETTINGS_ICON_WIDTH

}  // namespace tavik::settings
