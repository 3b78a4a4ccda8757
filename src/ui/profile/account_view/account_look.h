/*
 * The styles are CSS texts meant for style attributes. Those containing {} are fmt patterns: the
 * caller must pass one argument for each placeholder, in the order they stand, and a literal brace
 * added to one would have to be doubled. Several styles depend on one another's sizes, positioning
 * or z-index, so they have to be changed together.
 */
#pragma once
// The look of the account screens: their style texts, the visibility pill's
// colours and the top bar they share.

#include <string>
#include <string_view>

#include "src/ui/components/overlay.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::profile {

// "Public" is green; every other label red.
std::string visibility_pill_style(std::string_view label);

// The screens' top bar: "Account" and the back control.
veltra::Element account_top_bar(veltra::Callback<> on_back);

// Serves both as the hint inside the bio editor and as the muted text of a row without a bio.
inline constexpr std::string_view kBioPlaceholder = "Add a short bio so people know who you are.";

// kAvatarDot, kSavePill and the Public pill spell out the same green themselves, so a change here
// does not reach them.
inline constexpr const char* kOnline = "#4DCA56";
inline constexpr const char* kOffline = "#747F8D";

// The column is exactly as tall as the window, which leaves kScroll the height that the top bar
// does not take.
inline constexpr const char* kScreen =
    "display: flex; flex-direction: column; height: 100vh; background: var(--tc-bg-primary); color: "
    "var(--tc-text-primary);";
// Without min-height: 0 a flex child will not shrink below its content, and the whole screen would
// grow instead of this part scrolling.
inline constexpr const char* kScroll = "flex: 1; overflow-y: auto; min-height: 0;";
// position: relative makes the band the reference for the absolutely placed avatar frame.
inline constexpr const char* kHeaderBand =
    "position: relative; height: 120px; background: linear-gradient(135deg, #313338 0%, #1E1F22 100%);";
// The frame hangs 40px below the band, so whatever follows the band needs at least that much space
// above it. Its 80px less a 3px border on both sides leaves the 74px used for the picture.
inline constexpr const char* kAvatarFrame =
    "position: absolute; left: 16px; bottom: -40px; width: 80px; height: 80px; border-radius: 14px; border: "
    "3px "
    "solid transparent; background: var(--tc-bg-primary);";
// object-fit: cover crops a picture that is not square instead of stretching it.
inline constexpr const char* kAvatarImage =
    "width: 74px; height: 74px; border-radius: 12px; object-fit: cover;";
// Offsets count from inside the frame's border, so -3px puts the dot level with the border's outer
// edge.
inline constexpr const char* kAvatarDot =
    "position: absolute; right: -3px; bottom: -3px; width: 14px; height: 14px; border-radius: 50%; "
    "background: "
    "#4DCA56; border: 2px solid var(--tc-bg-primary);";
// The placeholders are the cursor and then the opacity: "pointer" and "1" when the avatar can be
// changed, "not-allowed" and "0.45" when it cannot.
inline constexpr const char* kAvatarOverlay =
    "position: absolute; left: -3px; top: -3px; width: 24px; height: 24px; border-radius: 50%; background: "
    "rgba(0,0,0,0.6); color: #fff; display: flex; align-items: center; justify-content: center; cursor: {}; "
    "opacity: {};";
inline constexpr const char* kBigName = "font-size: 22px; font-weight: 800;";
// The placeholders are the width and then the height, both plain numbers because the px is already
// in the text.
inline constexpr const char* kSkeletonBar =
    "display: inline-block; width: {}px; height: {}px; border-radius: 6px; background: rgba(148, 155, 164, "
    "0.35); "
    "animation: app-skeleton-pulse 1.4s ease-in-out infinite; vertical-align: middle;";
inline constexpr const char* kCard =
    "margin: 0 12px; border-radius: 12px; padding: 14px 16px; background: var(--tc-bg-secondary); display: "
    "flex; "
    "flex-direction: column; gap: 14px;";
inline constexpr const char* kRow = "display: flex; gap: 10px; align-items: flex-start;";
inline constexpr const char* kRowIcon =
    "width: 20px; height: 20px; flex-shrink: 0; display: flex; align-items: center;";
// min-width: 0 lets the column become narrower than its longest word or input, so it does not push
// the trailing control out of the row.
inline constexpr const char* kRowMain =
    "flex: 1; min-width: 0; display: flex; flex-direction: column; gap: 4px;";
inline constexpr const char* kRowLabelLine = "display: flex; align-items: center; gap: 6px;";
inline constexpr const char* kRowLabel =
    "font-size: 11px; font-weight: 700; letter-spacing: 0.3px; text-transform: uppercase; color: "
    "var(--tc-text-secondary);";
inline constexpr const char* kValue = "font-size: 14px;";
// pre-wrap keeps the line breaks typed in the bio's textarea, which normal white space handling
// would fold into spaces.
inline constexpr const char* kBioValue = "font-size: 14px; line-height: 1.4; white-space: pre-wrap;";
inline constexpr const char* kValueMuted = "font-size: 14px; color: var(--tc-text-secondary);";
// Wrapping lets the link and its tag drop below a long username.
inline constexpr const char* kUsernameLine =
    "display: flex; flex-wrap: wrap; align-items: baseline; gap: 8px;";
inline constexpr const char* kLink = "font-size: 11px; color: var(--tc-text-secondary);";
// kLink struck through and faded, for a profile link that is switched off.
inline constexpr const char* kLinkOff =
    "font-size: 11px; color: var(--tc-text-secondary); text-decoration: line-through; opacity: 0.6;";
inline constexpr const char* kLinkDisabledTag =
    "font-size: 10px; font-weight: 600; color: #FF6B6B; border: 0.5px solid #FF6B6B; border-radius: 4px; "
    "padding: "
    "0 4px;";
inline constexpr const char* kNote = "font-size: 11px; line-height: 1.35; color: var(--tc-text-secondary);";
inline constexpr const char* kErrorLine = "font-size: 11px; line-height: 1.35; color: #FF6B6B;";
inline constexpr const char* kIconButton =
    "width: 22px; height: 22px; flex-shrink: 0; display: flex; align-items: center; justify-content: center; "
    "background: none; border: none; padding: 0; color: var(--tc-text-secondary); cursor: pointer;";
inline constexpr const char* kInfoButton =
    "font-size: 15px; line-height: 1; background: none; border: none; padding: 0; color: "
    "var(--tc-text-secondary); cursor: pointer;";
inline constexpr const char* kEditorLine = "display: flex; align-items: center; gap: 8px; flex-wrap: wrap;";
// min-width: 0 lets the input shrink beside the Save pill and the country button.
inline constexpr const char* kInput =
    "flex: 1; min-width: 0; font-size: 14px; padding: 6px 8px; border-radius: 8px; border: none; background: "
    "var(--tc-input-bg); color: var(--tc-text-primary);";
// kInput with vertical resizing only, so dragging cannot widen the field beyond its row.
inline constexpr const char* kTextarea =
    "flex: 1; min-width: 0; font-size: 14px; padding: 6px 8px; border-radius: 8px; border: none; background: "
    "var(--tc-input-bg); color: var(--tc-text-primary); resize: vertical;";
inline constexpr const char* kSavePill =
    "font-size: 12px; font-weight: 700; padding: 5px 10px; border-radius: 999px; border: none; background: "
    "#4DCA56; color: #fff; cursor: pointer;";
inline constexpr const char* kCountryButton =
    "display: flex; align-items: center; gap: 4px; padding: 6px 8px; border-radius: 8px; border: none; "
    "background: var(--tc-input-bg); color: var(--tc-text-primary); cursor: pointer;";
// An invisible sheet over the whole window that catches clicks outside the country list. Its
// z-index must stay one step below that of kCountryList, or it would cover the list and take the
// clicks meant for its rows.
inline constexpr const char* kCountryLayer =
    "position: fixed; inset: 0; z-index: 199; background: transparent;";
// Placed 6px under its nearest positioned ancestor, the wrapper around the country button; past
// 300px the list scrolls within itself.
inline constexpr const char* kCountryList =
    "position: absolute; top: calc(100% + 6px); left: 0; z-index: 200; width: 260px; max-height: 300px; "
    "overflow-y: auto; border-radius: 10px; background: var(--tc-bg-secondary); box-shadow: 0 6px 20px "
    "rgba(0,0,0,0.4);";
// The placeholder is the background, which marks the selected row.
inline constexpr const char* kCountryRow =
    "display: flex; align-items: center; gap: 8px; padding: 8px 10px; cursor: pointer; background: {};";
inline constexpr const char* kCountryCode = "font-size: 13px; font-weight: 700; min-width: 50px;";
// The placeholder is the dot's colour, kOnline or kOffline.
inline constexpr const char* kStatusDot = "width: 12px; height: 12px; border-radius: 50%; background: {};";
inline constexpr const char* kSlotHeading = "font-size: 13px; font-weight: 600; margin-bottom: 6px;";
inline constexpr const char* kSlotBox =
    "display: flex; align-items: center; gap: 10px; padding: 12px; border-radius: 12px; background: "
    "var(--tc-bg-secondary); color: var(--tc-text-secondary);";
inline constexpr const char* kSlotCircle =
    "width: 18px; height: 18px; border-radius: 50%; border: 1.5px solid currentColor; opacity: 0.5;";
// 9999 keeps the notice above the country list and its click layer at 200 and 199.
inline constexpr components::OverlayLook kNoticeBackdrop{
    .z_index = 9999, .backdrop = "rgba(0, 0, 0, 0.55)", .padding = "24px"};
inline constexpr const char* kNoticeCard =
    "background: var(--tc-bg-secondary); border-radius: 14px; padding: 20px; display: flex; flex-direction: "
    "column; gap: 12px; max-width: 340px;";

// The inspected account view.
inline constexpr const char* kLeBody = "flex: 1; overflow-y: auto; min-height: 0; padding: 16px 12px;";
inline constexpr const char* kLeHeader =
    "display: flex; align-items: center; gap: 12px; margin-bottom: 16px;";
// overflow: hidden clips the picture to the rounded corners, which is why kLeAvatarImage needs no
// radius of its own.
inline constexpr const char* kLeAvatarFrame =
    "width: 64px; height: 64px; border-radius: 14px; overflow: hidden;";
inline constexpr const char* kLeAvatarImage = "width: 100%; height: 100%; object-fit: cover;";
inline constexpr const char* kLeName = "font-size: 20px; font-weight: 800;";
inline constexpr const char* kLeHandle = "font-size: 14px; color: var(--tc-text-secondary);";
inline constexpr const char* kLeCard =
    "border-radius: 12px; padding: 16px; background: var(--tc-bg-secondary); display: flex; flex-direction: "
    "column; gap: 14px;";
inline constexpr const char* kLeLabel =
    "font-size: 11px; font-weight: 700; letter-spacing: 0.04em; text-transform: uppercase; margin-bottom: "
    "4px; "
    "color: var(--tc-text-secondary);";
inline constexpr const char* kLeValue = "font-size: 15px; line-height: 1.4;";

}  // namespace tavik::profile
