/*
 * Holds the style text for the reviewer dialog, the legal viewer, the link's code and the PIN
 * overlay, as compile-time constants that the render puts on its elements. The layers are ordered
 * by z-index: the reviewer backdrop at 9000, the PIN overlay at 9500 and the legal viewer above
 * both. A change to one of these numbers has to keep that order.
 */
#pragma once
// The sign-in screen's inline styles, by part. The page-wide classes
// (login-*, btn-*, otp-*) are in the shell's login style sheet.

#include <string_view>

#include "src/ui/components/overlay.h"

namespace tavik::login {

// The root in the Law Enforcement sign-in, which draws its own background.
inline constexpr std::string_view kLeRoot = "background: transparent;";

// The reviewer dialog's backdrop, above the sign-in form.
inline constexpr components::OverlayLook kReviewerBackdrop{
    .z_index = 9000, .backdrop = "rgba(0,0,0,0.65)", .padding = "24px"};
// Fills the width it is given up to 360px, so the card shrinks on a narrow screen.
inline constexpr std::string_view kReviewerCard =
    "max-width: 360px; width: 100%; background: #1f1f23; color: #fff; "
    "border-radius: 14px; padding: 24px; "
    "box-shadow: 0 16px 40px rgba(0,0,0,0.55);";
inline constexpr std::string_view kReviewerNotice =
    "border: 1px solid #3a3a3f; border-radius: 10px; padding: 10px; font-size: "
    "12px;";
inline constexpr std::string_view kReviewerPin = "font-size: 18px; letter-spacing: 4px; text-align: center;";
inline constexpr std::string_view kReviewerError = "font-size: 13px; color: #ff6b6b;";
inline constexpr std::string_view kReviewerButtons = "display: flex; gap: 8px; margin-top: 12px;";
inline constexpr std::string_view kReviewerHint = "font-size: 11px;";

// One below the largest signed 32-bit number, which keeps the viewer above the other layers here.
inline constexpr std::string_view kLegalViewer =
    "position: fixed; inset: 0; z-index: 2147483646; background: "
    "var(--tc-bg-primary); display: flex; "
    "flex-direction: column;";
// The second padding-top must stay after the shorthand, which would otherwise reset it. It adds
// the safe area to the usual 14px: an inset of 20px gives 34px, and with neither the variable nor
// the inset known it stays 14px.
inline constexpr std::string_view kLegalHeader =
    "padding: 14px 16px; padding-top: calc(var(--safe-area-top-effective, "
    "env(safe-area-inset-top, 0px)) + "
    "14px); border-bottom: 0.5px solid var(--tc-separator); display: flex; "
    "gap: 12px; align-items: center;";
inline constexpr std::string_view kLegalBack = "font-size: 22px; cursor: pointer;";
inline constexpr std::string_view kLegalTitle = "font-size: 16px; font-weight: 700;";
inline constexpr std::string_view kLegalLink =
    "color: var(--tc-accent); text-decoration: underline; cursor: pointer;";

// Tabular figures give each digit the same width, so codes line up alike whatever their digits.
inline constexpr std::string_view kCode =
    "font-size: 34px; font-weight: 800; letter-spacing: 10px; color: #fff; "
    "background: #0f0f12; border: 1px "
    "solid #3a3a3f; border-radius: 12px; font-variant-numeric: tabular-nums; "
    "text-align: center;";

// Covers the whole window with a solid background, so the form beneath is neither seen nor clicked
// while the PIN is asked for.
inline constexpr std::string_view kPinOverlay =
    "position: fixed; inset: 0; background: var(--tc-bg-secondary); z-index: "
    "9500; display: flex; "
    "flex-direction: column; align-items: center; justify-content: center; "
    "padding: 24px;";
inline constexpr std::string_view kPinTitle = "font-size: 18px; font-weight: 700; color: #fff;";
inline constexpr std::string_view kPinLead =
    "font-size: 13px; color: var(--tc-text-secondary); max-width: 300px; "
    "text-align: center;";
inline constexpr std::string_view kPinField =
    "max-width: 280px; font-size: 18px; letter-spacing: 6px; background: "
    "var(--tc-input-bg);";
inline constexpr std::string_view kPinChecking = "font-size: 12px; color: var(--tc-text-secondary);";
inline constexpr std::string_view kPinError = "font-size: 12px; color: #FF3B30;";
inline constexpr std::string_view kPinNotice =
    "font-size: 12px; color: var(--tc-text-secondary); text-align: center; "
    "max-width: 300px;";
// Besides the dimming, pointer clicks pass the link by, so a click during a running reset does not
// start another.
inline constexpr std::string_view kPinForgotBusy = "opacity: 0.6; pointer-events: none;";
inline constexpr std::string_view kPinSignOut =
    "font-size: 13px; color: var(--tc-text-secondary); cursor: pointer;";

}  // namespace tavik::login
