/*
 * Compile-time SVG strings in two groups. The first wraps each icon's shapes in a macro that
 * supplies a 20 px frame; the last three are written out in full because they are 24 px and the
 * macro's size is fixed. All use a 24-unit view box, so shapes can be moved between the groups
 * without changing coordinates.
 */
#pragma once
// The chat header's icons: fixed SVG markup drawn in currentColor unless
// said otherwise.

namespace tavik::chat_view::header_icons {

// body must be string literals, since the compiler joins them to the frame. A 2-unit stroke comes
// out about 1.67 px wide at this size.
#define TAVIK_HEADER_SVG(body)                                                                   \
  "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" " \
  "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" body "</svg>"

inline constexpr const char* kPhone = TAVIK_HEADER_SVG(
    "<path d=\"M22 16.9v3a2 2 0 0 1-2.2 2 19.8 19.8 0 0 1-8.6-3.1 19.5 19.5 0 0 1-6-6A19.8 19.8 0 0 1 2.1 "
    "4.2 2 2 0 0 1 4.1 2h3a2 2 0 0 1 2 1.7c.1.9.4 1.8.7 2.7a2 2 0 0 1-.5 2.1L8 9.8a16 16 0 0 0 6 6l1.3-1.3a2 "
    "2 0 0 1 2.1-.4c.9.3 1.8.6 2.7.7a2 2 0 0 1 1.7 2z\"/>");
// The polygon is the camera's lens hood; its tip at x 16 touches the body, which spans x 1 to 16.
inline constexpr const char* kVideo = TAVIK_HEADER_SVG(
    "<polygon points=\"23 7 16 12 23 17 23 7\"/><rect x=\"1\" y=\"5\" width=\"15\" height=\"14\" "
    "rx=\"2\" ry=\"2\"/>");
// The handle starts on the lens: 11 + 8 * 0.707 is about 16.65 on both axes. If the radius
// changes, this point has to move too.
inline constexpr const char* kSearch = TAVIK_HEADER_SVG(
    "<circle cx=\"11\" cy=\"11\" r=\"8\"/><line x1=\"21\" y1=\"21\" x2=\"16.65\" y2=\"16.65\"/>");
inline constexpr const char* kPen =
    TAVIK_HEADER_SVG("<path d=\"M12 20h9\"/><path d=\"M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z\"/>");
inline constexpr const char* kPerson = TAVIK_HEADER_SVG(
    "<path d=\"M20 21v-2a4 4 0 0 0-4-4H8a4 4 0 0 0-4 4v2\"/><circle cx=\"12\" cy=\"7\" r=\"4\"/>");
// The slash ends on the ring: 4.9 is 7.1 from the centre on both axes, and 7.1 * 1.414 is about
// 10, the radius.
inline constexpr const char* kBlock = TAVIK_HEADER_SVG(
    "<circle cx=\"12\" cy=\"12\" r=\"10\"/><circle cx=\"12\" cy=\"10\" r=\"3\"/><path d=\"M7 "
    "18a6 6 0 0 1 10 0\"/><line x1=\"4.9\" y1=\"4.9\" x2=\"19.1\" y2=\"19.1\"/>");
// The lid is a rect 22 units wide resting on an open box 18 units wide; the short line is the
// label.
inline constexpr const char* kArchive = TAVIK_HEADER_SVG(
    "<polyline points=\"21 8 21 21 3 21 3 8\"/><rect x=\"1\" y=\"3\" width=\"22\" height=\"5\"/>"
    "<line x1=\"10\" y1=\"12\" x2=\"14\" y2=\"12\"/>");
inline constexpr const char* kDownload = TAVIK_HEADER_SVG(
    "<path d=\"M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4\"/><polyline points=\"7 10 12 15 17 "
    "10\"/><line x1=\"12\" y1=\"15\" x2=\"12\" y2=\"3\"/>");
inline constexpr const char* kFlag = TAVIK_HEADER_SVG(
    "<path d=\"M4 15s1-1 4-1 5 2 8 2 4-1 4-1V3s-1 1-4 1-5-2-8-2-4 1-4 1z\"/><line x1=\"4\" "
    "y1=\"22\" x2=\"4\" y2=\"15\"/>");
inline constexpr const char* kBell = TAVIK_HEADER_SVG(
    "<path d=\"M18 8A6 6 0 0 0 6 8c0 7-3 9-3 9h18s-3-2-3-9\"/><path d=\"M13.7 21a2 2 0 0 1-3.4 "
    "0\"/>");
// The slash runs corner to corner, and the bell's outline is broken into separate pieces around
// it, so this isn't kBell with a line added.
inline constexpr const char* kBellOff = TAVIK_HEADER_SVG(
    "<path d=\"M13.7 21a2 2 0 0 1-3.4 0\"/><path d=\"M18.6 13A17.9 17.9 0 0 1 18 8\"/><path "
    "d=\"M6.3 6.3A6 6 0 0 0 6 8c0 7-3 9-3 9h14\"/><path d=\"M18 8a6 6 0 0 0-9.3-5\"/><line "
    "x1=\"1\" y1=\"1\" x2=\"23\" y2=\"23\"/>");
// The plus is two 6-unit lines crossing at 20, 11, to the right of the shoulders, which end at x
// 16.
inline constexpr const char* kPersonPlus = TAVIK_HEADER_SVG(
    "<path d=\"M16 21v-2a4 4 0 0 0-4-4H5a4 4 0 0 0-4 4v2\"/><circle cx=\"8.5\" cy=\"7\" r=\"4\"/>"
    "<line x1=\"20\" y1=\"8\" x2=\"20\" y2=\"14\"/><line x1=\"23\" y1=\"11\" x2=\"17\" y2=\"11\"/>");
// The second person is only two arcs on the right, as if standing behind the first.
inline constexpr const char* kTwoPersons = TAVIK_HEADER_SVG(
    "<path d=\"M17 21v-2a4 4 0 0 0-4-4H5a4 4 0 0 0-4 4v2\"/><circle cx=\"9\" cy=\"7\" r=\"4\"/>"
    "<path d=\"M23 21v-2a4 4 0 0 0-3-3.9\"/><path d=\"M16 3.1a4 4 0 0 1 0 7.8\"/>");
// The arrow runs from x 3 to its tip at x 15, pointing into a doorway that is open on the left.
inline constexpr const char* kDoorIn = TAVIK_HEADER_SVG(
    "<path d=\"M15 3h4a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2h-4\"/><polyline points=\"10 17 15 12 10 "
    "7\"/><line x1=\"15\" y1=\"12\" x2=\"3\" y2=\"12\"/>");

// The cluster's own icons, 24 pixels.
inline constexpr const char* kMagnifier =
    "<svg width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#999999\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"11\" cy=\"11\" r=\"7\"/><line x1=\"21\" "
    "y1=\"21\" x2=\"16\" y2=\"16\"/></svg>";
// Follows the text colour, unlike kMagnifier above, whose stroke is a fixed grey.
inline constexpr const char* kPlus =
    "<svg width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><line x1=\"12\" y1=\"5\" "
    "x2=\"12\" "
    "y2=\"19\"/><line x1=\"5\" y1=\"12\" x2=\"19\" y2=\"12\"/></svg>";

// The path is split between literals wherever the lines ran out, once inside a number: "l-" and
// ".06.06" join to l-.06.06. The spaces at the ends of the other pieces separate numbers, so
// neither add nor drop one when re-wrapping.
inline constexpr const char* kGear =
    "<svg width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" "
    "r=\"3\"/><path d=\"M19.4 15a1.65 1.65 0 0 0 .33 1.82l.06.06a2 2 0 1 1-2.83 2.83l-.06-.06a1.65 1.65 0 0 "
    "0-1.82-.33 1.65 1.65 0 0 0-1 1.51V21a2 2 0 1 1-4 0v-.09A1.65 1.65 0 0 0 9 19.4a1.65 1.65 0 0 0-1.82.33l-"
    ".06.06a2 2 0 1 1-2.83-2.83l.06-.06A1.65 1.65 0 0 0 4.6 15a1.65 1.65 0 0 0-1.51-1H3a2 2 0 1 1 "
    "0-4h.09A1.65 "
    "1.65 0 0 0 4.6 9a1.65 1.65 0 0 0-.33-1.82l-.06-.06a2 2 0 1 1 2.83-2.83l.06.06A1.65 1.65 0 0 0 9 "
    "4.6a1.65 "
    "1.65 0 0 0 1-1.51V3a2 2 0 1 1 4 0v.09a1.65 1.65 0 0 0 1 1.51 1.65 1.65 0 0 0 1.82-.33l.06-.06a2 2 0 1 1 "
    "2.83 2.83l-.06.06A1.65 1.65 0 0 0 19.4 9a1.65 1.65 0 0 0 1.51 1H21a2 2 0 1 1 0 4h-.09a1.65 1.65 0 0 "
    "0-1.51 1z\"/></svg>";

#undef TAVIK_HEADER_SVG

}  // namespace tavik::chat_view::header_icons
