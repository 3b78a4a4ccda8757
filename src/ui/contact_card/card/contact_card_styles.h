/*
 * Holds the card's inline CSS as compile-time strings, which the rendering code can put on
 * elements as they are. Several values depend on one another across strings: the banner, buttons
 * and menu share offsets, and the identity row's negative margin is half the avatar's height. The
 * dialogs' layer, 9999, lies above the sheet's 9500, so they show over the card.
 */
#pragma once
// The contact card's inline styles, by part.

#include <string_view>

#include "src/ui/components/overlay.h"

namespace tavik::contact_card {

// The full-window sheet, in the shell's overlay layer.
inline constexpr std::string_view kSheet =
    "position: fixed; inset: 0; z-index: 9500; background: #000; color: #fff; display: flex; "
    "flex-direction: column;";
inline constexpr std::string_view kScroll = "flex: 1; overflow-y: auto; min-height: 0;";
inline constexpr std::string_view kBanner =
    "position: relative; height: 160px; background: #000; padding-top: var(--safe-area-top, 0px);";
// Sets no left or right, so each use has to add its own side.
inline constexpr std::string_view kRoundButton =
    "position: absolute; top: 12px; width: 36px; height: 36px; border-radius: 50%; background: "
    "rgba(0,0,0,0.35); display: flex; align-items: center; justify-content: center; cursor: pointer; color: "
    "#fff;";
// A round button ends at 12 + 36 = 48px, so within the same positioned parent the menu opens 6px
// below it.
inline constexpr std::string_view kMenu =
    "position: absolute; top: 54px; right: 12px; background: #1C1C1E; border-radius: 12px; padding: 6px 0; "
    "z-index: 2; min-width: 180px;";
inline constexpr std::string_view kMenuItem =
    "padding: 10px 14px; font-size: 14px; font-weight: 600; cursor: pointer;";
// Pulls the row up by half of the 96px avatar, which then straddles the banner's lower edge.
inline constexpr std::string_view kIdentity =
    "margin-top: -48px; padding: 0 16px; display: flex; align-items: flex-end;";
inline constexpr std::string_view kAvatarFrame =
    "position: relative; width: 96px; height: 96px; border-radius: 18px; overflow: hidden;";
inline constexpr std::string_view kName = "padding: 8px 16px 0; font-size: 22px; font-weight: 800;";
inline constexpr std::string_view kActions = "display: flex; gap: 10px; padding: 16px;";
// Buttons share the row equally, and one alone fills it.
inline constexpr std::string_view kActionButton =
    "flex: 1; padding: 10px; border-radius: 10px; background: #2B2D31; text-align: center; font-weight: 700; "
    "cursor: pointer;";
inline constexpr std::string_view kCard =
    "margin: 12px; padding: 14px; border-radius: 14px; background: #1C1C1E;";
inline constexpr std::string_view kCaption =
    "font-size: 13px; font-weight: 700; color: #B5BAC1; margin-bottom: 8px;";
inline constexpr std::string_view kItalic = "font-style: italic; color: #949BA4; font-size: 14px;";

// The presence dot's colours.
inline constexpr std::string_view kOnline = "#4DCA56";
inline constexpr std::string_view kOffline = "#747F8D";

// The type-confirm and tag dialogs.
inline constexpr components::OverlayLook kDialogLook{
    .z_index = 9999, .backdrop = "rgba(0,0,0,0.55)", .padding = "0"};
inline constexpr std::string_view kPanel =
    "width: 84%; max-width: 360px; background: #1C1C1E; border-radius: 16px; padding: 18px; color: #fff;";
// With border-box the padding and border count towards the 100%; without it the field would be
// 22px wider than its parent.
inline constexpr std::string_view kField =
    "width: 100%; box-sizing: border-box; padding: 10px; border-radius: 8px; border: 1px solid #3F4147; "
    "background: #111214; color: #fff; font-size: 14px;";
// A dialog's button: live, or greyed until the dialog can go on.
inline constexpr std::string_view kButtonActive =
    "margin-top: 14px; padding: 10px; border-radius: 10px; text-align: center; font-weight: 700; "
    "background: #3F4147; color: #DBDEE1; cursor: pointer; opacity: 1;";
// Only the look changes: the cursor doesn't stop a click, so the handlers have to refuse by
// themselves. Margin and padding match the live button, so switching between them moves nothing.
inline constexpr std::string_view kButtonIdle =
    "margin-top: 14px; padding: 10px; border-radius: 10px; text-align: center; font-weight: 700; "
    "background: #2B2D31; color: #72767D; cursor: not-allowed; opacity: 0.6;";

}  // namespace tavik::contact_card
