/*
 * Constant SVG strings that differ in three ways a caller has to know. Some carry a width and
 * height, others have only a view box and take their size from the holder's CSS. Some stroke or
 * fill with currentColor and follow the text colour, others have a fixed colour. Those with {}
 * fields have to go through a formatter before they are used as markup, while the rest can be set
 * as they are.
 */
#pragma once
// The icon set's fixed markup: every inline SVG a screen draws, by name, each
// once. Screens set it as the inner HTML of their icon's holder; a markup
// with {} fields is a format string whose fields the screen fills.

#include <string_view>

namespace tavik::components::icons {

// The dot of the i is a line only 0.01 units long; the round line caps turn it into a dot 2 units
// across. Without them it would all but vanish.
inline constexpr std::string_view kAccountLookInfoIcon =
    "<svg width=\"15\" height=\"15\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" "
    "r=\"10\"/><line x1=\"12\" y1=\"16\" x2=\"12\" y2=\"12\"/><line x1=\"12\" y1=\"8\" x2=\"12.01\" "
    "y2=\"8\"/></svg>";
// No width or height, so the holder's CSS decides the size. The points run from right to left.
inline constexpr const char* kActivityIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><polyline points=\"22 12 18 12 15 21 9 3 6 12 2 "
    "12\"/></svg>";
// Drawn on a 16-unit box at 16 px, so one unit is one pixel. The ring reaches 7 + 0.75 = 7.75 from
// the centre and just fits the half width of 8. Its blue is fixed and doesn't follow the text
// colour.
inline constexpr std::string_view kArchiveImportViewInfoIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" width="16" height="16" aria-hidden="true">)"
    R"(<circle cx="8" cy="8" r="7" fill="none" stroke="#2b8cbe" stroke-width="1.5"/>)"
    R"(<rect x="7.25" y="7" width="1.5" height="5" rx="0.75" fill="#2b8cbe"/>)"
    R"(<circle cx="8" cy="4.75" r="1" fill="#2b8cbe"/></svg>)";
// The shaft ends at 17, 7, which is also the corner of the arrowhead, so both have to move
// together.
inline constexpr const char* kArrowSvg12 =
    "<svg width=\"12\" height=\"12\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M7 17L17 7\"/><path "
    "d=\"M8 7h9v9\"/></svg>";
// The path is cut between literals right after a space. Those trailing spaces keep the arc's
// numbers apart; without the first, "10" and "0" would run together as 100.
inline constexpr const char* kAtSvg =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#333\" stroke-width=\"2\" "
    "stroke-linecap=\"round\"><circle cx=\"12\" cy=\"12\" r=\"4\"/><path d=\"M16 8v5a3 3 0 0 0 6 0v-1a10 10 "
    "0 1 "
    "0-4 8\"/></svg>";
// Fixed white, so it needs a dark background to be seen.
inline constexpr const char* kBackArrow =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#FFFFFF\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M15 18l-6-6 6-6\"/></svg>";
// The same chevron as kBackArrow, given as absolute points, 2 px larger and in the text colour.
inline constexpr const char* kBackIcon =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><polyline points=\"15 18 9 12 15 "
    "6\"/></svg>";
// A person inside a crossed ring. The slash from 5.5 to 18.5 reaches 6.5 * 1.414, about 9.2, from
// the centre, which just crosses the ring's radius of 9. Sized by the holder.
inline constexpr const char* kBlockedByMeIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M9 "
    "10a3 3 "
    "0 1 1 6 0\"/><path d=\"M7.5 16.5c.8-2 2.4-3 4.5-3s3.7 1 4.5 3\"/><line x1=\"5.5\" y1=\"5.5\" "
    "x2=\"18.5\" "
    "y2=\"18.5\"/></svg>";
// The same ring and slash as kBlockedByMeIcon without the person, which is how the two are told
// apart.
inline constexpr const char* kBlockedByPeerIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" r=\"9\"/><line "
    "x1=\"5.5\" "
    "y1=\"5.5\" x2=\"18.5\" y2=\"18.5\"/></svg>";
// Close to kBlockedByPeerIcon, but with its own 20 px size and a 2-unit stroke.
inline constexpr const char* kBlockedIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M5.6 5.6l12.8 12.8\"/></svg>";
// The shoulder line stops at 13.8, 14.9 to leave room for the cross, which starts at 16, 16. In
// the path, "2.7.3" is two numbers, 2.7 and .3, as a second point starts a new number.
inline constexpr const char* kBlockedPersonSvg =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"10\" cy=\"8\" "
    "r=\"4\"/><path d=\"M3 20c0-3.5 3-6 7-6 1.4 0 2.7.3 3.8.9\"/><path d=\"M16 16l5 5M21 16l-5 5\"/></svg>";
// Filled and outlined in white; the stroke adds 0.75 units around the shape. Sized by the holder.
inline constexpr const char* kBookmarkSvg =
    "<svg viewBox=\"0 0 24 24\" fill=\"white\" stroke=\"white\" stroke-width=\"1.5\"><path d=\"M19 21l-7-5-7 "
    "5V5a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2z\"/></svg>";
// The binding rings run from y 3 to 7, across the top edge of the page at y 5.
inline constexpr const char* kCalendarSvg =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#333\" stroke-width=\"2\" "
    "stroke-linecap=\"round\"><rect x=\"3\" y=\"5\" width=\"18\" height=\"16\" rx=\"2\"/><line x1=\"3\" "
    "y1=\"10\" "
    "x2=\"21\" y2=\"10\"/><line x1=\"8\" y1=\"3\" x2=\"8\" y2=\"7\"/><line x1=\"16\" y1=\"3\" x2=\"16\" "
    "y2=\"7\"/></svg>";
// The same shapes as the group info camera, at 28 px instead of 20.
inline constexpr const char* kCameraIcon =
    "<svg width=\"28\" height=\"28\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M23 19a2 2 0 0 1-2 "
    "2H3a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h4l2-3h6l2 3h4a2 2 0 0 1 2 2z\"/><circle cx=\"12\" cy=\"13\" "
    "r=\"4\"/></svg>";
// The path has two parts: the box open at the top, where the lid's rect covers it, and after the
// second M the short label line.
inline constexpr const char* kChatListArchiveIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><rect x=\"3\" y=\"4\" width=\"18\" height=\"5\" rx=\"1\"/><path d=\"M5 9v10h14V9M10 "
    "13h4\"/></svg>";
// The 3-unit stroke keeps the tick bold at this size: 3 * 14 / 24 is 1.75 px.
inline constexpr const char* kCheckSvg =
    "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"3\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><polyline points=\"20 6 9 17 4 "
    "12\"/></svg>";
inline constexpr std::string_view kChevronDown =
    "<svg viewBox=\"0 0 24 24\" width=\"14\" height=\"14\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M6 9l6 6 "
    "6-6\"/></svg>";
// A format string: the field takes the polyline's points. "15 18 9 12 15 6", for example, gives a
// chevron that points left, and "9 18 15 12 9 6" one that points right.
inline constexpr const char* kChevronSvg =
    "<svg width=\"16\" height=\"16\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><polyline points=\"{}\"/></svg>";
// The field is the stroke colour. The size comes from the holder.
inline constexpr const char* kComposerPlusIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\" "
    "stroke-linecap=\"round\"><line "
    "x1=\"12\" y1=\"5\" x2=\"12\" y2=\"19\"/><line x1=\"5\" y1=\"12\" x2=\"19\" y2=\"12\"/></svg>";
// The ticks run from 2 to 5 on each side and touch the ring, whose radius of 7 puts its edge at 5
// and 19.
inline constexpr std::string_view kCrosshairIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"18\" height=\"18\" fill=\"none\" stroke=\"#fff\" stroke-width=\"2\" "
    "stroke-linecap=\"round\"><circle cx=\"12\" cy=\"12\" r=\"7\"/><circle cx=\"12\" cy=\"12\" r=\"2\"/>"
    "<path d=\"M12 2v3M12 19v3M2 12h3M19 12h3\"/></svg>";
// Differs from kCrosshairIcon in its ticks, which run from 1 to 4 and end 1 unit short of the
// ring's centre line, and in its filled centre dot.
inline constexpr const char* kCrosshairSvg =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#FFFFFF\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\"><circle cx=\"12\" cy=\"12\" r=\"7\"/><circle cx=\"12\" cy=\"12\" r=\"1.5\" "
    "fill=\"#FFFFFF\"/><path d=\"M12 1v3M12 20v3M1 12h3M20 12h3\"/></svg>";
// Filled circles with no stroke, in fixed white; kMoreIcon has the same dots in the text colour.
inline constexpr const char* kDots =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"#FFFFFF\"><circle cx=\"5\" cy=\"12\" "
    "r=\"2\"/>"
    "<circle cx=\"12\" cy=\"12\" r=\"2\"/><circle cx=\"19\" cy=\"12\" r=\"2\"/></svg>";
// The same path as kChevronDown, 1 px larger and with square-cut ends instead of round ones.
inline constexpr const char* kDownIcon =
    "<svg width=\"15\" height=\"15\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2.5\"><path d=\"M6 9l6 6 6-6\"/></svg>";
inline constexpr const char* kEmojiIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" "
    "stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" r=\"10\"/><path d=\"M8 14s1.5 2 4 2 4-2 "
    "4-2\"/><line "
    "x1=\"9\" y1=\"9\" x2=\"9.01\" y2=\"9\"/><line x1=\"15\" y1=\"9\" x2=\"15.01\" y2=\"9\"/></svg>";
// At 48 px one unit is 2 px, so the 1.5 stroke comes out 3 px wide.
inline constexpr const char* kEmptyChatsIcon =
    "<svg width=\"48\" height=\"48\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.5\"><path d=\"M21 15a2 2 0 0 1-2 2H7l-4 4V5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2z\"/></svg>";
inline constexpr const char* kEyeSvg =
    "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M1 12s4-7 11-7 11 7 11 7-4 7-11 7S1 12 1 12z\"/><circle cx=\"12\" "
    "cy=\"12\" r=\"3\"/></svg>";
// The second path is the folded corner; it meets the slanted edge of the page at both ends, 14, 3
// and near 18, 7.
inline constexpr const char* kFileIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.9\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M6 3h8l4 4v14H6z\"/>"
    "<path d=\"M14 3v5h5\"/><path d=\"M8.5 13h7\"/><path d=\"M8.5 17h5\"/></svg>";
inline constexpr const char* kFilterIcon =
    "<svg width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M3 5h18l-7 8v6l-4 2v-8z\"/></svg>";
// Three lines centred on x 12, with lengths of 16, 10 and 4 units.
inline constexpr const char* kFilterLines =
    "<svg width=\"26\" height=\"26\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\"><line x1=\"4\" y1=\"7\" x2=\"20\" y2=\"7\"/><line x1=\"7\" "
    "y1=\"12\" x2=\"17\" y2=\"12\"/><line x1=\"10\" y1=\"17\" x2=\"14\" y2=\"17\"/></svg>";
// The head's tip and the shaft's start share the point 21, 11; the shaft then curves down to the
// lower left.
inline constexpr const char* kForwardSvg =
    "<svg width=\"12\" height=\"12\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M15 5l6 6-6 6\"/><path "
    "d=\"M21 11H9a6 6 0 0 0-6 6v2\"/></svg>";
// A simple gear: a circle of radius 3 with eight separate spokes. The straight spokes start 7
// units from the centre and the diagonal ones at 7, 7 or its mirror points, so they don't touch
// the circle.
inline constexpr const char* kGearSvg =
    "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\"><circle cx=\"12\" cy=\"12\" r=\"3\"/><path d=\"M12 2v3M12 "
    "19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1\"/></svg>";
// Fixed grey. The handle starts at 16.65, on the edge of a lens of radius 8 around 11, 11.
inline constexpr const char* kGifPickerMagnifier =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#949BA4\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"11\" cy=\"11\" r=\"8\"/><line x1=\"21\" "
    "y1=\"21\" x2=\"16.65\" y2=\"16.65\"/></svg>";
// The field is the stroke colour and the holder sets the size. The last two paths are the bow's
// loops, mirrored about x 12.
inline constexpr const char* kGiftIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"{}\" stroke-width=\"1.8\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><polyline points=\"20 12 20 22 4 22 4 12\"/><rect x=\"2\" y=\"7\" "
    "width=\"20\" "
    "height=\"5\"/><line x1=\"12\" y1=\"22\" x2=\"12\" y2=\"7\"/><path d=\"M12 7H7.5a2.5 2.5 0 0 1 0-5C11 2 "
    "12 7 "
    "12 7z\"/><path d=\"M12 7h4.5a2.5 2.5 0 0 0 0-5C13 2 12 7 12 7z\"/></svg>";
// Draws one head and shoulders, set left of the centre, with the right side of the box left free.
inline constexpr const char* kGroupIcon =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><circle cx=\"9\" cy=\"7\" r=\"4\"/><path d=\"M1 21v-2a4 4 0 0 1 4-4h8a4 4 0 0 1 4 "
    "4v2\"/>"
    "</svg>";
// Each upright leans by 2 units, from x 10 to 8 and from 16 to 14, while the bars stay level.
inline constexpr const char* kHashSvg =
    "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#999\" stroke-width=\"2\" "
    "stroke-linecap=\"round\"><line x1=\"4\" y1=\"9\" x2=\"20\" y2=\"9\"/><line x1=\"4\" y1=\"15\" x2=\"20\" "
    "y2=\"15\"/><line x1=\"10\" y1=\"3\" x2=\"8\" y2=\"21\"/><line x1=\"16\" y1=\"3\" x2=\"14\" "
    "y2=\"21\"/></svg>";
// The polyline is the door; it starts and ends at y 22, on the floor line of the walls.
inline constexpr const char* kHomeHeaderHouseIcon =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#DBDEE1\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M3 9l9-7 9 7v11a2 2 0 0 "
    "1-2 2H5a2 2 0 0 1-2-2z\"/><polyline points=\"9 22 9 12 15 12 15 22\"/></svg>";
// In "M3 10.5 12 3" the second pair has no letter: after an M, further pairs are drawn as lines,
// so the roof goes from 3, 10.5 up to 12, 3 and down again.
inline constexpr std::string_view kHomeSettingsViewHouseIcon =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#FFFFFF\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M3 10.5 12 3l9 7.5\"/><path d=\"M5 "
    "9.5V21h14V9.5\"/>"
    "<path d=\"M10 21v-6h4v6\"/></svg>";
// One path with three parts, each started by its own M: the tray, the arrowhead and the shaft.
inline constexpr const char* kImportIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4M7 10l5 5 5-5M12 15V3\"/></svg>";
// The lens has radius 7, so its stroke reaches 8 from the centre. The handle starts at 16.5, about
// 7.8 away, and so joins it without a gap.
inline constexpr const char* kInfoPanelMagnifier =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#999999\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\"><circle cx=\"11\" cy=\"11\" r=\"7\"/><line x1=\"16.5\" y1=\"16.5\" x2=\"21\" "
    "y2=\"21\"/></svg>";
// The same shapes as kPersonSvg, 2 px larger, in the text colour and with square-cut line ends.
inline constexpr const char* kItemIconSvg =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><circle cx=\"12\" cy=\"8\" r=\"4\"/><path d=\"M4 21c0-4 4-6 8-6s8 2 8 6\"/></svg>";
// White, so it needs a dark background. The outline is the attach menu's location pin.
inline constexpr std::string_view kLocationPagePinIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"22\" height=\"22\" fill=\"none\" stroke=\"#fff\" stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 "
    "14.8 "
    "12 21 12 21z\"/><circle cx=\"12\" cy=\"9.5\" r=\"2.5\"/></svg>";
// Sized by the holder. Both ends of the shackle reach y 11, the top edge of the body.
inline constexpr const char* kLockedChannelIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><rect x=\"3\" y=\"11\" width=\"18\" height=\"11\" "
    "rx=\"2\" ry=\"2\"/><path d=\"M7 11V7a5 5 0 0 1 10 0v4\"/></svg>";
inline constexpr std::string_view kLogOutIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"16\" height=\"16\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<path d=\"M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4\"/><path d=\"M16 17l5-5-5-5\"/><path d=\"M21 12H9\"/>"
    "</svg>";
// The small m that starts the first path counts as an absolute position, and the pairs after it
// are relative lines: 3, 16 to 7, 12, 10, 15, 12, 13 and 16, 17.
inline constexpr const char* kMediaIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.9\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><rect x=\"3\" y=\"6\" "
    "width=\"13\" height=\"11\" rx=\"2\"/><circle cx=\"8\" cy=\"11.5\" r=\"2\"/><path d=\"m3 16 4-4 3 3 "
    "2-2 4 4\"/><path d=\"m17 9 4-2v10l-4-2z\"/></svg>";
inline constexpr const char* kMoreIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"currentColor\"><circle cx=\"5\" cy=\"12\" "
    "r=\"2\"/><circle cx=\"12\" cy=\"12\" r=\"2\"/><circle cx=\"19\" cy=\"12\" r=\"2\"/></svg>";
// The path runs on from one raw literal to the next between "l-3-3" and "M12 22". No space is
// needed there, because the letter ends the number.
inline constexpr const char* kMoveIcon =
    R"(<svg width="10" height="10" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.5" )"
    R"(stroke-linecap="round" stroke-linejoin="round"><path d="M12 2v20M2 12h20M12 2l-3 3M12 2l3 3M12 22l-3-3)"
    R"(M12 22l3-3M2 12l3-3M2 12l3 3M22 12l-3-3M22 12l-3 3"/></svg>)";
// The same outline as kSavedIcon, in a fixed light grey instead of the text colour.
inline constexpr const char* kNotesPictureIcon =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#DBDEE1\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M19 21l-7-5-7 "
    "5V5a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2z\"/></svg>";
// The same pencil as kPencilIcon at 18 px instead of 14, without the round line ends.
inline constexpr const char* kPencil =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M12 20h9\"/><path d=\"M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z\"/></svg>";
inline constexpr std::string_view kPencilIcon =
    "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 20h9\"/><path "
    "d=\"M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z\"/></svg>";
// Solid shapes, no stroke. The last path is cut right after a minus sign, so the next literal has
// to begin with ".5": a space between them would break the number.
inline constexpr const char* kPeopleIcon =
    R"(<svg width="16" height="16" viewBox="0 0 24 24" fill="currentColor"><circle cx="9" cy="8" r="4"/>)"
    R"(<path d="M1 20c0-4 4-6 8-6s8 2 8 6z"/><circle cx="17" cy="9" r="3"/><path d="M18 14c3 0 5 2 5 5h-4c0-2-)"
    R"(.5-3.5-1-5z"/></svg>)";
// The plus crosses at 19, 11, right of the shoulders, which end at x 16.
inline constexpr const char* kPersonPlusSvg =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\"><circle cx=\"9\" cy=\"8\" r=\"4\"/><path d=\"M2 21c0-4 3-6 "
    "7-6s7 "
    "2 7 6\"/><line x1=\"19\" y1=\"8\" x2=\"19\" y2=\"14\"/><line x1=\"16\" y1=\"11\" x2=\"22\" "
    "y2=\"11\"/></svg>";
inline constexpr const char* kPersonSvg =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#333\" stroke-width=\"2\" "
    "stroke-linecap=\"round\"><circle cx=\"12\" cy=\"8\" r=\"4\"/><path d=\"M4 21c0-4 4-6 8-6s8 2 8 "
    "6\"/></svg>";
// A mobile phone seen from the front; the short line at y 18 is its button.
inline constexpr std::string_view kPhoneIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"22\" height=\"22\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<rect x=\"6\" y=\"2\" width=\"12\" height=\"20\" rx=\"2.5\"/><path d=\"M11 18h2\"/></svg>";
// A filled pin sized by the holder; kRowActionHeaderPinIcon is the outlined one with its own size.
inline constexpr const char* kPinSvg =
    "<svg viewBox=\"0 0 24 24\" fill=\"currentColor\" stroke=\"none\"><path d=\"M16 2l5 5-3.3 3.3 1.3 "
    "5.7-2.8 "
    "2.8L12 13.6 7.8 17.8l-1.4-1.4 4.2-4.2-6.2-4.2L7.2 5.4l5.7 1.3L16 2z\"/></svg>";
// At 56 px the 1.5 stroke is 3.5 px wide. The dot under the mark is again a 0.01-unit line made
// visible by its round caps.
inline constexpr const char* kQuestionIcon =
    "<svg width=\"56\" height=\"56\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" "
    "r=\"10\"/><path d=\"M9.09 9a3 3 0 0 1 5.83 1c0 2-3 3-3 3\"/><line x1=\"12\" y1=\"17\" x2=\"12.01\" "
    "y2=\"17\"/></svg>";
// Pole and cloth are one line: up the pole, along the top, in and out at the notch, and back to
// the pole at y 12.
inline constexpr const char* kReportIcon =
    "<svg width=\"15\" height=\"15\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M4 22V4h13l-2 4 2 4H4\"/></svg>";
inline constexpr const char* kRowActionHeaderArchiveIcon =
    "<svg width=\"15\" height=\"15\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><rect x=\"3\" y=\"4\" width=\"18\" height=\"5\" rx=\"1\"/><path d=\"M5 9v10h14V9M10 "
    "13h4\"/></svg>";
inline constexpr const char* kRowActionHeaderPinIcon =
    "<svg width=\"15\" height=\"15\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M12 17v5M9 3h6l-1 6 3 3v2H7v-2l3-3z\"/></svg>";
// A plain ring with nothing inside.
inline constexpr const char* kRowIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><circle cx=\"12\" cy=\"12\" r=\"9\"/></svg>";
inline constexpr const char* kSavedIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M19 21l-7-5-7 5V5a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2z\"/></svg>";
inline constexpr const char* kSearchIcon =
    "<svg width=\"16\" height=\"16\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#999\" stroke-width=\"2\">"
    "<circle cx=\"11\" cy=\"11\" r=\"7\"/><path d=\"M20 20l-4-4\"/></svg>";
// White fill and no stroke, sized by the holder. One closed path: the notch on the left, from y 10
// to 14, gives the plane its fold.
inline constexpr const char* kSendIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"white\" stroke=\"none\"><path d=\"M2 21 23 12 2 3v7l15 2-15 "
    "2v7z\"/></svg>";
inline constexpr const char* kShield =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 22s8-4 "
    "8-10V5l-8-3-8 "
    "3v7c0 6 8 10 8 10z\"/></svg>";
// Unlike kShield this one has a tick inside.
inline constexpr const char* kShieldSvg =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 3l7 3v5c0 4.5-3 "
    "8.3-7 10-4-1.7-7-5.5-7-10V6l7-3z\"/><path d=\"M9.5 12l1.8 1.8L15 10\"/></svg>";
// The face's ring is an open arc from 22, 12 the long way round to 13, 2. The gap at the upper
// right holds the plus, which crosses at 19, 5.
inline constexpr const char* kSmilePlusSvg =
    "<svg width=\"18\" height=\"18\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M22 11v1a10 10 0 1 "
    "1-9-10\"/><path d=\"M8 14s1.5 2 4 2 4-2 4-2\"/><line x1=\"9\" x2=\"9.01\" y1=\"9\" y2=\"9\"/><line "
    "x1=\"15\" x2=\"15.01\" y1=\"9\" y2=\"9\"/><path d=\"M16 5h6\"/><path d=\"M19 2v6\"/></svg>";
// The field is the dot's fill colour. The dot is 10 of 24 units wide, about 8.3 px at this size.
inline constexpr const char* kStatusDot =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\"><circle cx=\"12\" cy=\"12\" r=\"5\" "
    "fill=\"{}\"/></svg>";
// The dot of the mark is the "h.01" step, which shows only thanks to the round caps.
inline constexpr const char* kSystemSvg =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" "
    "r=\"9\"/><path d=\"M12 8v5M12 16h.01\"/></svg>";
// The cross of kComposerPlusIcon with its colour and size already filled in, so it needs no
// formatting.
inline constexpr const char* kTicketComposerPlusIcon =
    "<svg viewBox=\"0 0 24 24\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"#949BA4\" "
    "stroke-width=\"2.5\" stroke-linecap=\"round\"><path d=\"M12 5v14\"/><path d=\"M5 12h14\"/></svg>";
inline constexpr const char* kTrashSvg =
    "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M3 6h18M8 6V4h8v2M6 6l1 14h10l1-14\"/></svg>";
// The ring is left open at the upper right, where the filled dot sits at 19, 5.
inline constexpr const char* kUnreadIcon =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\"><path d=\"M21 12a8 8 0 1 1-3-6.2\"/><circle cx=\"19\" cy=\"5\" r=\"3\" "
    "fill=\"currentColor\"/></svg>";
// kDownIcon turned upside down, with the same size and stroke.
inline constexpr const char* kUpIcon =
    "<svg width=\"15\" height=\"15\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2.5\"><path d=\"M6 15l6-6 6 6\"/></svg>";
inline constexpr const char* kVideoSvg =
    "<svg width=\"22\" height=\"22\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><rect x=\"2\" y=\"6\" "
    "width=\"14\" "
    "height=\"12\" rx=\"2\"/><path d=\"M16 10l6-4v12l-6-4z\"/></svg>";
// From top to bottom: the closed capsule, the cradle around it, the stand and the foot. The
// trailing spaces in the split path data separate an arc's numbers, so keep them when re-wrapping.
inline constexpr const char* kVoiceIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 1a3 3 0 0 0-3 3v8a3 3 0 0 0 6 0V4a3 3 "
    "0 "
    "0 0-3-3z\"/><path d=\"M19 10v2a7 7 0 0 1-14 0v-2\"/><line x1=\"12\" y1=\"19\" x2=\"12\" "
    "y2=\"23\"/><line "
    "x1=\"8\" y1=\"23\" x2=\"16\" y2=\"23\"/></svg>";

// A row of the guides' phone list at height {0}, filled {1} at opacity {2}.
inline constexpr const char* kGuidePhoneRowSvg =
    R"(<rect x="30" y="{}" width="40" height="9" rx="2" fill="{}" opacity="{}"/>)";
// A row of the guides' window side list at height {0}, filled {1} at opacity {2}.
inline constexpr const char* kGuideWindowRowSvg =
    R"(<rect x="10" y="{}" width="34" height="9" rx="2" fill="{}" opacity="{}"/>)";
// A phone (100 by 110) of an import guide: {0} its screen, {1} its rows, {2} its button.
inline constexpr const char* kGuidePhoneSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 110" width="100" height="110" aria-hidden="true">)"
    R"(<rect x="22" y="4" width="56" height="102" rx="9" fill="{0}" stroke="#4E5058" stroke-width="2"/>)"
    R"(<rect x="40" y="9" width="20" height="3" rx="1.5" fill="#4E5058"/>{1})"
    R"(<circle cx="50" cy="98" r="3" fill="{2}"/></svg>)";
// A desktop window (140 by 90) of an import guide: {0} its body, {1} its rows,
// {2} its pane.
inline constexpr const char* kGuideWindowSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 140 90" width="140" height="90" aria-hidden="true">)"
    R"(<rect x="2" y="2" width="136" height="86" rx="6" fill="{0}" stroke="#4E5058" stroke-width="2"/>)"
    R"(<rect x="2" y="2" width="136" height="12" rx="6" fill="#4E5058"/>)"
    R"(<circle cx="10" cy="8" r="2" fill="#ED6A5E"/><circle cx="17" cy="8" r="2" fill="#F4BF4F"/>)"
    R"(<circle cx="24" cy="8" r="2" fill="#61C554"/>{1})"
    R"(<rect x="52" y="22" width="78" height="56" rx="3" fill="{2}" opacity="0.15"/></svg>)";
// A left chevron {0} px square.
inline constexpr const char* kChevronLeftSvg =
    R"(<svg width="{0}" height="{0}" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.5" )"
    R"(stroke-linecap="round" stroke-linejoin="round"><path d="M15 18l-6-6 6-6"/></svg>)";
// A hung-up handset {0} px square.
inline constexpr const char* kHandsetSvg =
    R"svg(<svg width="{0}" height="{0}" viewBox="0 0 24 24" fill="currentColor" style="transform: rotate(135deg)">)svg"
    R"(<path d="M6.6 10.8a15.1 15.1 0 0 0 6.6 6.6l2.2-2.2a1 1 0 0 1 1-.25 11.4 11.4 0 0 0 3.6.57 1 1 0 0 1 1 1V20)"
    R"(a1 1 0 0 1-1 1A17 17 0 0 1 3 4a1 1 0 0 1 1-1h3.5a1 1 0 0 1 1 1c0 1.25.2 2.45.57 3.57a1 1 0 0 1-.25 1z"/>)"
    R"(</svg>)";
// The message menu's line drawings: {} the paths on a 24-unit box.
inline constexpr const char* kMenuIconFrame =
    "<svg width=\"16\" height=\"16\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\">{}</svg>";
// A stroked line drawing {0} px square, stroke width {1}, paths {2}.
inline constexpr const char* kStrokeIconFrame =
    R"(<svg width="{0}" height="{0}" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="{1}" )"
    R"(stroke-linecap="round" stroke-linejoin="round">{2}</svg>)";
// A tab bar icon's opening up to its stroke colour.
inline constexpr std::string_view kTabIconOpen = R"(<svg viewBox="0 0 24 24" fill="none" stroke=")";

}  // namespace tavik::components::icons
