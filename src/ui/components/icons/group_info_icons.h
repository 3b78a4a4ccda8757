/*
 * Builds the markup at compile time from two kinds of macro: one frame that takes a size, and
 * bodies that hold only shapes. Keeping them apart lets one drawing serve several sizes, as the
 * pencil does at 12 and 13 px and the group at 20 and 52 px. Some names, such as kPerson and
 * kFlag, also exist in header_icons, so code that uses both sets should qualify them.
 */
#pragma once
// The Group Info card's icons: fixed SVG markup in currentColor, sized by the
// box that holds them.

namespace tavik::chat_view::group_info_icons {

// size is pasted between literals, so it must be written "20", not 20. It sets width and height
// alike; the view box stays 24 units, so the stroke scales with the size.
#define TAVIK_GROUP_INFO_SVG(size, body)                                                                \
  "<svg width=\"" size "\" height=\"" size                                                              \
  "\" viewBox=\"0 0 24 24\" fill=\"none\" "                                                             \
  "stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" body \
  "</svg>"

#define TAVIK_CAMERA_BODY                                                                           \
  "<path d=\"M23 19a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h4l2-3h6l2 3h4a2 2 0 0 1 2 2z\"/>" \
  "<circle cx=\"12\" cy=\"13\" r=\"4\"/>"
#define TAVIK_PERSON_BODY \
  "<path d=\"M20 21v-2a4 4 0 0 0-4-4H8a4 4 0 0 0-4 4v2\"/><circle cx=\"12\" cy=\"7\" r=\"4\"/>"
// Two open half-links, one the other turned by 180 degrees, overlapping in the middle.
#define TAVIK_LINK_BODY                                                 \
  "<path d=\"M10 13a5 5 0 0 0 7.5.5l3-3a5 5 0 0 0-7.1-7.1l-1.7 1.7\"/>" \
  "<path d=\"M14 11a5 5 0 0 0-7.5-.5l-3 3a5 5 0 0 0 7.1 7.1l1.7-1.7\"/>"
// The last line stops at x 14 instead of 20, like the end of a paragraph.
#define TAVIK_LINES_BODY                                                                       \
  "<line x1=\"4\" y1=\"6\" x2=\"20\" y2=\"6\"/><line x1=\"4\" y1=\"10\" x2=\"20\" y2=\"10\"/>" \
  "<line x1=\"4\" y1=\"14\" x2=\"20\" y2=\"14\"/><line x1=\"4\" y1=\"18\" x2=\"14\" y2=\"18\"/>"
#define TAVIK_PENCIL_BODY "<path d=\"M12 20h9\"/><path d=\"M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z\"/>"
// The front sheet is a full rect; the back one is an open path that draws only the edges the front
// leaves visible.
#define TAVIK_COPY_BODY                                                                                     \
  "<rect x=\"9\" y=\"9\" width=\"13\" height=\"13\" rx=\"2\"/><path d=\"M5 15H4a2 2 0 0 1-2-2V4a2 2 0 0 1 " \
  "2-2h9a2 2 0 0 1 2 2v1\"/>"
// Shared by kGroupPlaceholder and kPeople, so an edit here changes both.
#define TAVIK_GROUP_BODY                                                                       \
  "<path d=\"M17 21v-2a4 4 0 0 0-4-4H5a4 4 0 0 0-4 4v2\"/><circle cx=\"9\" cy=\"7\" r=\"4\"/>" \
  "<path d=\"M23 21v-2a4 4 0 0 0-3-3.9\"/><path d=\"M16 3.1a4 4 0 0 1 0 7.8\"/>"

inline constexpr const char* kCamera = TAVIK_GROUP_INFO_SVG("20", TAVIK_CAMERA_BODY);
inline constexpr const char* kPerson = TAVIK_GROUP_INFO_SVG("20", TAVIK_PERSON_BODY);
inline constexpr const char* kLink = TAVIK_GROUP_INFO_SVG("20", TAVIK_LINK_BODY);
inline constexpr const char* kLines = TAVIK_GROUP_INFO_SVG("20", TAVIK_LINES_BODY);
// At half the view box's size the 2-unit stroke is 1 px wide.
inline constexpr const char* kPencil = TAVIK_GROUP_INFO_SVG("12", TAVIK_PENCIL_BODY);
inline constexpr const char* kCopy = TAVIK_GROUP_INFO_SVG("12", TAVIK_COPY_BODY);
// The same stroke is about 4.3 px wide here, since 2 * 52 / 24 is 4.33.
inline constexpr const char* kGroupPlaceholder = TAVIK_GROUP_INFO_SVG("52", TAVIK_GROUP_BODY);
inline constexpr const char* kPeople = TAVIK_GROUP_INFO_SVG("20", TAVIK_GROUP_BODY);
// Two pairs of arcs around the dot, with radius 6 and radius 10; each pair has a left and a right
// half.
inline constexpr const char* kBroadcast = TAVIK_GROUP_INFO_SVG(
    "20",
    "<circle cx=\"12\" cy=\"12\" r=\"2\"/><path d=\"M16.2 7.8a6 6 0 0 1 0 8.5\"/><path d=\"M7.8 16.2a6 6 0 0 "
    "1 0-8.5\"/>"
    "<path d=\"M19.1 4.9a10 10 0 0 1 0 14.2\"/><path d=\"M4.9 19.1a10 10 0 0 1 0-14.2\"/>");
// The shackle's arc stops at 16.9, 6, well above the body's top edge at y 11, which is what makes
// the lock look open.
inline constexpr const char* kOpenLock = TAVIK_GROUP_INFO_SVG(
    "20",
    "<rect x=\"3\" y=\"11\" width=\"18\" height=\"11\" rx=\"2\"/><path d=\"M7 11V7a5 5 0 0 1 9.9-1\"/>");
// Here the arc reaches x 17 and then drops 4 units to y 11, so the shackle meets the body on both
// sides.
inline constexpr const char* kClosedLock = TAVIK_GROUP_INFO_SVG(
    "14",
    "<rect x=\"3\" y=\"11\" width=\"18\" height=\"11\" rx=\"2\"/><path d=\"M7 11V7a5 5 0 0 1 10 0v4\"/>");
inline constexpr const char* kShield =
    TAVIK_GROUP_INFO_SVG("20", "<path d=\"M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10z\"/>");
inline constexpr const char* kFlag =
    TAVIK_GROUP_INFO_SVG("20",
                         "<path d=\"M4 15s1-1 4-1 5 2 8 2 4-1 4-1V3s-1 1-4 1-5-2-8-2-4 1-4 1z\"/><line "
                         "x1=\"4\" y1=\"22\" x2=\"4\" y2=\"15\"/>");
// The doorway is open on the right and the arrow's tip at x 21 lies outside it.
inline constexpr const char* kDoorOut = TAVIK_GROUP_INFO_SVG(
    "20",
    "<path d=\"M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4\"/><polyline points=\"16 17 21 12 16 7\"/>"
    "<line x1=\"21\" y1=\"12\" x2=\"9\" y2=\"12\"/>");
// The cross fills the space right of the shoulders, x 18 to 23.
inline constexpr const char* kPersonCross = TAVIK_GROUP_INFO_SVG(
    "20",
    "<path d=\"M16 21v-2a4 4 0 0 0-4-4H5a4 4 0 0 0-4 4v2\"/><circle cx=\"8.5\" cy=\"7\" r=\"4\"/>"
    "<line x1=\"18\" y1=\"8\" x2=\"23\" y2=\"13\"/><line x1=\"23\" y1=\"8\" x2=\"18\" y2=\"13\"/>");
// The rules card: its pencil, and the document beside "Group Rules".
inline constexpr const char* kPencil13 = TAVIK_GROUP_INFO_SVG("13", TAVIK_PENCIL_BODY);
// The polyline is the folded corner; it starts where the page's top edge ends, at 14, 2.
inline constexpr const char* kDocument = TAVIK_GROUP_INFO_SVG(
    "18",
    "<path d=\"M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8z\"/><polyline points=\"14 2 14 8 20 "
    "8\"/>"
    "<line x1=\"8\" y1=\"13\" x2=\"16\" y2=\"13\"/><line x1=\"8\" y1=\"17\" x2=\"16\" y2=\"17\"/>");

#undef TAVIK_CAMERA_BODY
#undef TAVIK_PERSON_BODY
#undef TAVIK_LINK_BODY
#undef TAVIK_LINES_BODY
#undef TAVIK_PENCIL_BODY
#undef TAVIK_COPY_BODY
#undef TAVIK_GROUP_BODY

}  // namespace tavik::chat_view::group_info_icons
