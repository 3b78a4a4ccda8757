/*
 * Draws whatever the call globals hold, on top of the rest of the window. CallOverlay checks
 * whether there is anything to show, state_layer picks the component for the current call state,
 * and the two notice modals follow as siblings. The ring screen reads the state again for itself,
 * while the ended toast gets a copy of its end through props. Buttons and backdrops never remove
 * elements directly: they clear a global or run a call_engine operation, and the layer goes
 * because the global changed. The one delayed write is the toast's timer, which checks that the
 * state is still its own end before it resets it to Idle.
 */
#include "src/ui/call_overlay/call_overlay.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/call_overlay/call_glyphs.h"
#include "src/ui/call_overlay/call_grid.h"
#include "src/ui/call_overlay/call_surface.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/components/overlay.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::call_overlay {

namespace {

namespace states = calls::call_states;
using calls::CallOutcome;

// Shares 9600 with the room-full modal and the ended toast, so document order decides between
// them. It is above the ring screen's 9500, so a notice is readable while a call rings.
constexpr components::OverlayLook kNoticeBackdrop{
    .z_index = 9600, .backdrop = "rgba(0,0,0,0.45)", .padding = "24px"};
constexpr components::OverlayLook kRoomFullBackdrop{
    .z_index = 9600, .backdrop = "rgba(0,0,0,0.6)", .padding = "24px"};
// Higher than the 9600 layers, because this modal comes before the notice modals in the document
// and would lose a tie to them.
constexpr components::OverlayLook kScreenShareBackdrop{.z_index = 9750, .backdrop = "rgba(0,0,0,0.6)"};

constexpr std::string_view kNoticeBox =
    "max-width: 320px; width: max-content; text-align: center; background: rgba(20,20,24,0.96); color: "
    "white; "
    "font-size: 14px; font-weight: 600; line-height: 1.4; padding: 16px 20px; border-radius: 16px; "
    "box-shadow: 0 8px 28px rgba(0,0,0,0.45);";
constexpr std::string_view kOkPill =
    "margin-top: 14px; padding: 8px 20px; border: none; border-radius: 999px; background: #5865F2; color: "
    "white; font-size: 13px; font-weight: 700; cursor: pointer;";
constexpr std::string_view kRoomFullCard =
    "max-width: 320px; width: 100%; box-sizing: border-box; background: #1f2127; border-radius: 16px; "
    "padding: "
    "22px 20px; text-align: center; box-shadow: 0 12px 40px rgba(0,0,0,0.5); display: flex; flex-direction: "
    "column; align-items: center;";
constexpr std::string_view kRoomFullOk =
    "width: 100%; padding: 12px; border: none; border-radius: 10px; background: #5865F2; color: white; "
    "font-size: 15px; font-weight: 600; cursor: pointer;";
constexpr std::string_view kScreenShareCard =
    "max-width: 340px; width: 86%; box-sizing: border-box; padding: 22px; border-radius: 14px; background: "
    "var(--tc-bg-primary); color: var(--tc-text-primary); text-align: center; box-shadow: 0 12px 36px "
    "rgba(0,0,0,0.45);";
constexpr std::string_view kScreenShareOk =
    "display: block; width: 100%; margin: 18px 0 0; padding: 12px 16px; border-radius: 10px; background: "
    "#3a3a44; "
    "color: #ffffff; border: 1px solid #4a4a52; font-size: 14px; font-weight: 700; cursor: pointer;";
// The toast is not built with components::overlay, so it brings its own fixed position and
// z-index. It has no backdrop and covers only its own box.
constexpr std::string_view kToastBox =
    "position: fixed; top: 50%; left: 50%; transform: translate(-50%, -50%); z-index: 9600; padding: 16px "
    "20px; "
    "border-radius: 16px; max-width: 320px; width: max-content; text-align: center; background: "
    "rgba(20,20,24,0.94); color: white; font-size: 14px; font-weight: 600; line-height: 1.4; box-shadow: 0 "
    "8px "
    "28px rgba(0,0,0,0.45); border: 1px solid var(--tc-separator); cursor: pointer;";
// A ring is fully faded at 70% of the cycle and stays invisible for the rest, which makes the
// pause between pulses. The reduced-motion rule needs !important because the animation sits in an
// inline style, which would otherwise win over a style sheet.
constexpr std::string_view kRingStyles =
    "@keyframes ringPulse { 0% { transform: scale(0.85); opacity: 0.55; } 70% { transform: scale(1.7); "
    "opacity: "
    "0; } 100% { transform: scale(1.7); opacity: 0; } } @media (prefers-reduced-motion: reduce) { "
    ".tc-ring-pulse "
    "{ animation: none !important; opacity: 0.25 !important; } }";
constexpr std::string_view kRingPulse =
    "position: absolute; inset: 0; border-radius: 999px; background: #8e8e93; opacity: 0.5; animation: "
    "ringPulse "
    "1.9s ease-out infinite;";
constexpr std::string_view kRingLabel = "font-size: 13px; color: rgba(255,255,255,0.7);";

// A button whose click goes no further than itself. On the failure toast the box around the button
// has a click handler too, and without the stop one press would run clear_ended_call twice. The
// action is a plain function pointer copied into the handler, so the handler holds no reference to
// this call's arguments.
veltra::Element stopped_click(std::string_view element_id, std::string_view css, std::string_view label,
                              void (*action)()) {
  using namespace veltra::html;
  return button({id(std::string(element_id)), type("button"), style(std::string(css)),
                 on_click(
                     [action](veltra::MouseEvent& e) {
                       e.stop_propagation();
                       action();
                     },
                     Propagation::Stop)},
                label);
}

// These are plain functions so that one of them can serve both as an overlay's on_close and as its
// button's action. Clearing a notice that is already empty just stores nullopt again.
void dismiss_notice() { calls::CALL_NOTICE.set(std::nullopt); }
void dismiss_room_full() { calls::CALL_ROOM_FULL.set(std::nullopt); }
void dismiss_media_notice() { calls::CALL_MEDIA_NOTICE.set(std::nullopt); }

veltra::Element notice_modal() {
  const std::optional<std::string>& notice = calls::CALL_NOTICE.read();
  if (!notice) return veltra::empty();
  using namespace veltra::html;
  // A click on the backdrop and a click on OK end in the same dismiss function, so there is one
  // way to clear the notice.
  return components::overlay({.name = "call-notice",
                              .look = kNoticeBackdrop,
                              .on_close = dismiss_notice,
                              .card_style = std::string(kNoticeBox)},
                             {div({id("call-notice-text")}, *notice),
                              stopped_click("call-notice-ok", kOkPill, "OK", dismiss_notice)});
}

// Only whether a value is present matters here. The count and cap in it are not shown, and a
// default RoomFull{} opens the modal just as well.
veltra::Element room_full_modal() {
  if (!calls::CALL_ROOM_FULL.read()) return veltra::empty();
  using namespace veltra::html;
  return components::overlay(
      {.name = "call-room-full",
       .look = kRoomFullBackdrop,
       .on_close = dismiss_room_full,
       .card_style = std::string(kRoomFullCard)},
      {call_glyph(CallGlyph::AlertCircle, 44, "#F04747", " margin-bottom: 12px;"),
       div({id("call-room-full-title"),
            style("font-size: 17px; font-weight: 700; color: #ffffff; margin-bottom: 6px;")},
           "Room is full"),
       div({id("call-room-full-text"),
            style("font-size: 14px; color: rgba(255,255,255,0.7); margin-bottom: 18px;")},
           "Room is full, try again"),
       stopped_click("call-room-full-ok", kRoomFullOk, "OK", dismiss_room_full)});
}

// The outcome's text is used by three kinds: Failed appends it, AlreadyEnded shows it as it is,
// and Busy fills it into a sentence. The mode matters for Missed alone. The switch has no default,
// so a compiler that warns about unhandled enumerators will point here when a kind is added.
std::string ended_text(const CallOutcome& outcome, calls::CallMode mode) {
  switch (outcome.kind) {
    case CallOutcome::Kind::HungUp:
    case CallOutcome::Kind::RemoteHungUp:
      return "Call ended.";
    case CallOutcome::Kind::Declined:
      return "Call declined.";
    case CallOutcome::Kind::Failed:
      return "Call failed: " + outcome.text;
    case CallOutcome::Kind::TimeLimit:
      return "Call ended (2-hour limit reached).";
    case CallOutcome::Kind::AlreadyEnded:
      return outcome.text;
    case CallOutcome::Kind::Missed:
      // Nobody was in a call that ended: the callee missed one, as the line
      // says on both sides.
      return calls::is_video_mode(mode) ? "Missed video call." : "Missed call.";
    case CallOutcome::Kind::Busy:
      // fmt::runtime skips the compile-time check of the format string, so a bad placeholder in
      // kCalleeBusy would throw fmt::format_error here. The name is an argument and not part of
      // the format, so braces in it are harmless. "Drew Lane" gives "Drew Lane is in another
      // call."
      return fmt::format(fmt::runtime(call_engine::kCalleeBusy), outcome.text);
  }
  // Reached only when the kind is none of the enumerators above.
  return {};
}

// The caller's picture: the first other tile's, trimmed; none when empty or
// not an address the page may load.
std::string caller_avatar() {
  // The first tile that is not the user's own settles the answer, with or without a usable
  // picture. If it has none, later tiles are not tried.
  for (const calls::CallParticipant& p : calls::CALL_PARTICIPANTS.read()) {
    if (p.is_self) continue;
    // A view of text the participants global owns, which is why the result is copied into a string
    // on return.
    const std::string_view url = models::trim_white_space(p.avatar_url);
    // The address comes with the participant's data and ends up in an img src, so one such as
    // "javascript:alert(1)" is turned down here and the placeholder is drawn.
    if (url.empty() || !veltra::is_allowed_url(url)) return {};
    return std::string(url);
  }
  return {};
}

veltra::Element ring_avatar() {
  using namespace veltra::html;
  const std::string url = caller_avatar();
  // Picture and placeholder share this box, so changing from one to the other does not move the
  // layout. At 120px it leaves 6px on each side inside the 132px pulse holder.
  constexpr std::string_view kBox =
      "position: relative; width: 120px; height: 120px; border-radius: 28px; box-shadow: 0 8px 28px "
      "rgba(0,0,0,0.5); overflow: hidden;";
  // The cache is asked only when there is an address to ask for.
  const std::string shown = url.empty() ? std::string() : media_cache::media_cached_src(url);
  // What goes into src is the cache's answer and not the caller's address, so the answer is
  // checked in its own right. An empty one falls back to the placeholder as well.
  if (shown.empty() || !veltra::is_allowed_url(shown)) {
    return div({id("call-ring-avatar-placeholder"),
                style(std::string(kBox) + " background: #ffffff; display: flex; align-items: center; "
                                          "justify-content: center;")},
               call_glyph(CallGlyph::Person, 110, "#8e8e93"));
  }
  // The empty alt marks the picture as decorative for screen readers, since the caller's name
  // stands right below it as text.
  return img({id("call-ring-avatar"), src(shown), alt(""),
              style(std::string(kBox) + " object-fit: cover; background: #2b2d31; display: block;")});
}

// Both ring buttons use the one handset glyph, and Decline turns it by 135 degrees through
// glyph_style. The word gets the button's id plus "-label", as in "call-ring-decline-label". The
// aria-label is needed because the button itself holds only a glyph.
veltra::Element ring_button(std::string_view element_id, std::string_view label, std::string_view colour,
                            std::string_view shadow, std::string_view glyph_style, void (*action)()) {
  using namespace veltra::html;
  // The circle and the word under it answer alike.
  const auto act = [action] {
    // Each call of act builds a separate handler. The circle and the word are siblings, so a click
    // hits one of them and the action runs once.
    return on_click(
        [action](veltra::MouseEvent& e) {
          e.stop_propagation();
          action();
        },
        Propagation::Stop);
  };
  return div(
      {style("display: flex; flex-direction: column; align-items: center; gap: 8px;")},
      button({id(std::string(element_id)), type("button"), attr("aria-label", std::string(label)),
              style(fmt::format("width: 68px; height: 68px; border-radius: 999px; border: none; background: "
                                "{}; box-shadow: {}; display: flex; align-items: center; justify-content: "
                                "center; cursor: pointer;",
                                colour, shadow)),
              act()},
             call_glyph(CallGlyph::Handset, 30, "#ffffff", glyph_style)),
      div({id(fmt::format("{}-label", element_id)), style(kRingLabel), act()}, label));
}

// After kEndedToastMs, back to Idle unless the toast's end was already
// dismissed or replaced.
veltra::Task<bool> ended_toast_timer(std::int64_t ended_at_ms) {
  // The end time was passed by value, so the coroutine keeps its own copy over the wait.
  co_await veltra::sleep(kEndedToastMs);
  // The state is looked at only after the sleep, since it may have changed meanwhile. If end 400
  // is replaced by end 500 after 3 s, the timer of 400 wakes, finds 500 and leaves it alone. The
  // pointer refers into the global and must not be used after the set below.
  const auto* ended = std::get_if<states::Ended>(&calls::CALL_STATE.peek());
  if (ended != nullptr && ended->ended_at_ms == ended_at_ms) calls::CALL_STATE.set(states::Idle{});
  co_return true;
}

// The grid box of the in-call surface's middle.
veltra::Element grid_of_mode(const calls::CallMode& mode) { return call_grid_box(mode); }

veltra::Element state_layer() {
  const calls::CallState& state = calls::CALL_STATE.read();
  if (std::holds_alternative<states::Incoming>(state)) return veltra::component(IncomingRingScreen);
  if (const auto* ended = std::get_if<states::Ended>(&state)) {
    // Keyed by the end time: each end gets a toast, and a timer, of its own.
    return veltra::component(EndedToast, EndedToastProps{ended->outcome, ended->ended_at_ms, ended->mode},
                             ended->ended_at_ms);
  }
  // One branch serves a call being placed and a call that is running, so the step from one to the
  // other returns the same two components.
  if (calls::live_call_info(state) != nullptr) {
    // The screen-share modal is mounted in this branch alone, so CallOverlay's idle check can
    // leave CALL_MEDIA_NOTICE out.
    return veltra::fragment({veltra::component(InCallSurface, InCallSurfaceProps{.grid = grid_of_mode}),
                             veltra::component(ScreenShareErrorModal)});
  }
  return veltra::empty();
}

}  // namespace

veltra::Element CallOverlay() {
  const bool idle = std::holds_alternative<states::Idle>(calls::CALL_STATE.read());
  // A notice can be set with no call at all, so Idle alone is not enough to draw nothing. When the
  // check stops early, the modals below still read their own globals.
  if (idle && !calls::CALL_NOTICE.read() && !calls::CALL_ROOM_FULL.read()) return veltra::empty();
  // One root in the shell's overlay layer; the layers are fixed to the
  // window, so the holder takes no box of its own.
  using namespace veltra::html;
  // The order of the children is the stacking order among equal z-indexes: the ended toast lies
  // under the notice, and the notice under room-full.
  return div({id("call-overlay"), style("display: contents;")}, state_layer(), notice_modal(),
             room_full_modal());
}

veltra::Element IncomingRingScreen() {
  const auto* ringing = std::get_if<states::Incoming>(&calls::CALL_STATE.read());
  // The screen reads the global itself, so it must cope with a state that is no longer Incoming.
  if (ringing == nullptr) return veltra::empty();
  using namespace veltra::html;
  return div(
      {id("call-ring-screen"),
       style("position: fixed; inset: 0; z-index: 9500; background: #000; color: white; display: flex; "
             "flex-direction: column; justify-content: space-between; align-items: center; box-sizing: "
             "border-box; "
             "padding-top: calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 64px); "
             "padding-left: 24px; padding-right: 24px; padding-bottom: "
             "calc(var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px)) + 56px);")},
      style_tag(std::string(kRingStyles)),
      div({style("display: flex; flex-direction: column; align-items: center; gap: 18px; margin-top: 8vh;")},
          div({style("position: relative; width: 132px; height: 132px; display: flex; align-items: center; "
                     "justify-content: center;")},
              div({class_("tc-ring-pulse"), style(kRingPulse)}),
              div({class_("tc-ring-pulse"), style(std::string(kRingPulse) + " animation-delay: 0.95s;")}),
              ring_avatar()),
          div({id("call-ring-title"), style("font-size: 24px; font-weight: 700; text-align: center; "
                                            "max-width: 88vw; white-space: nowrap; "
                                            "overflow: hidden; text-overflow: ellipsis;")},
              ringing->info.title),
          div({id("call-ring-kind"),
               style("font-size: 15px; font-weight: 500; color: rgba(255,255,255,0.7);")},
              calls::is_video_mode(ringing->info.mode) ? "Incoming Video Call" : "Incoming Call")),
      div({style("display: flex; justify-content: center; gap: 64px; width: 100%;")},
          ring_button("call-ring-decline", "Decline", "#e53e3e", "0 4px 14px rgba(229,62,62,0.45)",
                      " transform: rotate(135deg);", call_engine::decline_call),
          ring_button("call-ring-accept", "Accept", "#38a169", "0 4px 14px rgba(56,161,105,0.45)", {},
                      call_engine::accept_incoming_call)));
}

veltra::Element EndedToast(const EndedToastProps& props) {
  // The timer starts with the toast and runs for every kind of end, so a failure with an OK button
  // also goes away after kEndedToastMs. The time is captured by value, as the task outlasts this
  // call and its props reference.
  veltra::use_resource([at = props.ended_at_ms] { return ended_toast_timer(at); });
  using namespace veltra::html;
  const bool failed = props.outcome.kind == CallOutcome::Kind::Failed;
  // A click anywhere on the box dismisses the toast. The OK button that a failure adds does the
  // same.
  return div({id("call-ended-toast"), style(kToastBox), on_click([] { call_engine::clear_ended_call(); })},
             div({id("call-ended-text")}, ended_text(props.outcome, props.mode)),
             failed ? stopped_click("call-ended-ok", kOkPill, "OK", call_engine::clear_ended_call)
                    : veltra::empty());
}

// The heading is fixed and the body is whatever CALL_MEDIA_NOTICE holds. Dismissing clears that
// notice and leaves the call state as it is.
veltra::Element ScreenShareErrorModal() {
  const std::optional<std::string>& notice = calls::CALL_MEDIA_NOTICE.read();
  if (!notice) return veltra::empty();
  using namespace veltra::html;
  return components::overlay(
      {.name = "call-screen-share",
       .look = kScreenShareBackdrop,
       .on_close = dismiss_media_notice,
       .card_style = std::string(kScreenShareCard)},
      {div({style("font-size: 17px; font-weight: 700; margin-bottom: 8px;")}, "Screen share unavailable"),
       div({id("call-screen-share-text"),
            style("font-size: 14px; line-height: 1.5; color: var(--tc-text-secondary);")},
           *notice),
       stopped_click("call-screen-share-ok", kScreenShareOk, "OK", dismiss_media_notice)});
}

}  // namespace tavik::call_overlay
