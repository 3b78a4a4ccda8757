/*
 * Holds SVG fragments as constant C strings with no enclosing svg element, so each one depends on
 * a frame for its view box and stroke. No fragment sets a colour or line width, so a change to the
 * frame restyles them all together.
 */
#pragma once
// The message menu's line drawings: the shapes on a 24-unit box that the menu
// draws in its frame (kMenuIconFrame).

#include <string_view>

namespace tavik::components::icons {

inline constexpr const char* kMenuReplyPaths =
    "<path d=\"M9 14L4 9l5-5\"/><path d=\"M4 9h10a6 6 0 0 1 6 6v5\"/>";
// The reply arrow mirrored about x = 12: its tip at 4 9 becomes 20 9, and the arc's sweep flag
// turns from 1 to 0.
inline constexpr const char* kMenuForwardPaths =
    "<path d=\"M15 14l5-5-5-5\"/><path d=\"M20 9H10a6 6 0 0 0-6 6v5\"/>";
// The space that ends the first literal is needed: the two join into "M14 11v6", and without it
// the coordinate would read 1411.
inline constexpr const char* kMenuTrashPaths =
    "<path d=\"M3 6h18\"/><path d=\"M8 6V4h8v2\"/><path d=\"M19 6l-1 14H6L5 6\"/><path d=\"M10 11v6M14 "
    "11v6\"/>";
inline constexpr const char* kMenuPeoplePaths =
    "<circle cx=\"9\" cy=\"8\" r=\"3.5\"/><path d=\"M2.5 20c0-3.6 2.9-6 6.5-6s6.5 2.4 6.5 6\"/><path d=\"M16 "
    "4.5a3.5 3.5 0 0 1 0 7\"/><path d=\"M18 14.3c2.1.8 3.5 2.8 3.5 5.7\"/>";
inline constexpr const char* kMenuGiftPaths =
    "<rect x=\"3\" y=\"8\" width=\"18\" height=\"4\" rx=\"1\"/><path d=\"M5 12v9h14v-9\"/><path d=\"M12 "
    "8v13\"/><path d=\"M12 8c-1.5-3-5-4-5-1.5S12 8 12 8zM12 8c1.5-3 5-4 5-1.5S12 8 12 8z\"/>";
inline constexpr const char* kMenuCopyPaths =
    "<rect x=\"9\" y=\"9\" width=\"12\" height=\"12\" rx=\"2\"/><path d=\"M5 15H4a1 1 0 0 1-1-1V4a1 1 0 0 1 "
    "1-1h10a1 1 0 0 1 1 1v1\"/>";
inline constexpr const char* kMenuBookmarkPaths = "<path d=\"M6 3h12v18l-6-4-6 4z\"/>";
// Repeats the bookmark outline in full before the slash, so an edit to kMenuBookmarkPaths has to
// be made here too.
inline constexpr const char* kMenuBookmarkOffPaths =
    "<path d=\"M6 3h12v18l-6-4-6 4z\"/><path d=\"M3 3l18 18\"/>";
inline constexpr const char* kMenuPinPaths = "<path d=\"M9 3h6l-1 6 4 4H6l4-4z\"/><path d=\"M12 13v8\"/>";
inline constexpr const char* kMenuAtPaths =
    "<circle cx=\"12\" cy=\"12\" r=\"4\"/><path d=\"M16 8v5a3 3 0 0 0 6 0v-1a10 10 0 1 0-4 8\"/>";
inline constexpr const char* kMenuFlagPaths = "<path d=\"M5 21V4\"/><path d=\"M5 4h11l-2 4 2 4H5\"/>";
inline constexpr const char* kMenuMutePaths =
    "<path d=\"M11 5L6 9H3v6h3l5 4z\"/><path d=\"M16 9l5 6M21 9l-5 6\"/>";
inline constexpr const char* kMenuKickPaths =
    "<circle cx=\"9\" cy=\"8\" r=\"4\"/><path d=\"M2 20c0-3.5 3-6 7-6s7 2.5 7 6\"/><path d=\"M17 8l4 4M21 "
    "8l-4 4\"/>";
inline constexpr const char* kMenuLinkPaths =
    "<path d=\"M10 14a5 5 0 0 0 7 0l3-3a5 5 0 0 0-7-7l-1 1\"/><path d=\"M14 10a5 5 0 0 0-7 0l-3 3a5 5 0 0 0 "
    "7 7l1-1\"/>";
// The last segment is only 0.01 long and shows as a dot only when the frame gives it round line
// caps.
inline constexpr const char* kMenuInfoPaths =
    "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 11v5M12 8h.01\"/>";

}  // namespace tavik::components::icons
