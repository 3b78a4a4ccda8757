/*
 * Draws the one-to-one or group call as a single vdom tree whose root takes a whole-window,
 * top-of-window or mini form. InCallSurface reads the global call signals, settles the form, the
 * banner and the timer text, and passes plain values to the helpers that build each piece. Clicks
 * go the other way: they set a signal or call the engine, and the changed signal brings the next
 * render. Two signals belong to the component itself, one for the second's tick and one for the
 * open people sheet. The timer, label and style functions take what they need as arguments, so
 * they can be checked without a mounted tree.
 */
#include "src/ui/call_overlay/call_surface.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/call_overlay/call_window_drag.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_script_driver.h"
#include "src/ui/calls/start_call.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::call_overlay {

namespace {

namespace states = calls::call_states;
using calls::AudioHealth;
using calls::CallMode;
using veltra::Element;
using veltra::html::Propagation;

// Shared by the group and whole forms only. Each of those strings is appended to this one and adds
// the offsets and size that are missing here.
constexpr const char* kRootCommon =
    "position: fixed; z-index: 9500; box-sizing: border-box; overflow: hidden; background: #000; color: "
    "#fff; cursor: default; display: flex; flex-direction: column;";
// Appended to the text of floating_call_window_style, so the leading semicolon ends that text's
// last declaration. The mini form does not get kRootCommon, which is why background, colour and
// flex layout are repeated here.
constexpr const char* kRootMini =
    "; width: 104px; height: 52px; border: 1px solid rgba(255,255,255,0.28); border-radius: 10px; "
    "box-shadow: 0 8px 28px rgba(0,0,0,0.55); touch-action: none; overflow: hidden; background: #000; "
    "color: #fff; cursor: default; display: flex; flex-direction: column;";
// An auto bottom lets the 58vh height decide, so the lower part of the window stays uncovered and
// usable during a group call.
constexpr const char* kRootGroup =
    " top: 0; left: 0; right: 0; bottom: auto; width: auto; height: 58vh; border: none; border-radius: 0; "
    "box-shadow: 0 10px 30px rgba(0,0,0,0.55); touch-action: auto;";
// Four zero offsets with auto width and height stretch the fixed box over the window.
constexpr const char* kRootWhole =
    " top: 0; left: 0; right: 0; bottom: 0; width: auto; height: auto; border: none; border-radius: 0; "
    "box-shadow: none; touch-action: auto;";

// The shell lets inline one-line texts wrap; this class keeps them on one line.
constexpr const char* kOneLine = "tc-nowrap-ellipsis";
// Takes the client's own inset variable first, then the platform's inset, then 0px, so the calc()
// expressions built on it stay valid where neither is defined.
constexpr const char* kSafeTop = "var(--safe-area-top-effective, env(safe-area-inset-top, 0px))";
constexpr const char* kSafeBottom = "var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px))";

// The placeholder takes the top inset. padding-top has to follow the padding shorthand, which
// would otherwise reset it to 8px. Equal 44px columns on both sides keep the label centred.
constexpr const char* kHeader =
    "display: grid; grid-template-columns: 44px 1fr 44px; align-items: center; justify-items: center; "
    "flex-shrink: 0; padding: 8px 12px; padding-top: calc({} + 8px); background: rgba(0,0,0,0.55); "
    "border-bottom: 0.5px solid rgba(255,255,255,0.08);";
constexpr const char* kChevronTarget =
    "width: 34px; height: 34px; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer; color: #fff;";
constexpr const char* kModeLabel =
    "font-size: 16px; font-weight: 700; text-align: center; color: {}; max-width: 100%;";
constexpr const char* kBars =
    "height: 16px; display: flex; align-items: flex-end; justify-content: center; gap: 2px;";
// Takes the height in pixels first, then the colour.
constexpr const char* kBar = "width: 3px; height: {}px; border-radius: 1px; background: {};";
constexpr const char* kBarOff = "rgba(255,255,255,0.25)";
// Indexed by link quality, where 0 is the best. header() limits the index to 2, so a change in
// length needs a change there too.
constexpr std::array<const char*, 3> kQualityColours = {"#23a55a", "#faa61a", "#f04747"};
constexpr const char* kReconnecting = "Reconnecting\u2026";
constexpr const char* kConnecting = "Connecting\u2026";

// With touch-action none the browser does not take a touch on the strip for a scroll, which would
// cut the drag's pointer events short.
constexpr const char* kDragStrip =
    "flex: 0 0 13px; display: flex; align-items: center; justify-content: center; cursor: grab; "
    "touch-action: none; background: rgba(0,0,0,0.85); color: rgba(255,255,255,0.85);";
constexpr const char* kMiniButton =
    "flex: 1; display: flex; align-items: center; justify-content: center; gap: 3px; border: none; "
    "background: {}; color: #fff; font-size: 11px; font-weight: 700; cursor: pointer; "
    "padding: 0;";

constexpr const char* kBanner =
    "display: flex; flex-shrink: 0; align-items: center; gap: 10px; padding: 10px 14px; background: "
    "#7a1c1c; color: #fff;";
constexpr const char* kBannerText = "flex: 1; font-size: 13px; font-weight: 600;";
constexpr const char* kBannerButton =
    "padding: 7px 12px; border: none; border-radius: 8px; background: {}; color: #fff; font-size: 13px; "
    "font-weight: 700; cursor: pointer;";

// Takes the display value: "none" hides the tiles while they stay mounted. min-height 0 lets the
// box shrink below its content's height, so tall tiles do not push the bottom bar out.
constexpr const char* kGridBox = "position: relative; flex: 1; min-height: 0; overflow: hidden; display: {};";

constexpr const char* kBottomBar =
    "display: flex; flex-direction: column; align-items: center; gap: 14px; padding: 14px 16px 32px; "
    "flex-shrink: 0;";
// The sides take their content's width and the middle the rest, so the end
// pill and the timer stay whole in a narrow window.
constexpr const char* kBottomGrid =
    "width: 100%; display: grid; grid-template-columns: auto 1fr auto; gap: 10px; align-items: center;";
constexpr const char* kPeoplePill =
    "justify-self: start; display: inline-flex; align-items: center; gap: 6px; padding: 6px 12px; "
    "border-radius: 999px; background: rgba(255,255,255,0.12); color: #fff; font-size: 13px; font-weight: "
    "600; cursor: pointer;";
constexpr const char* kBottomRight = "justify-self: end; display: flex; align-items: center; gap: 8px;";
constexpr const char* kEndPill =
    "display: inline-flex; align-items: center; gap: 6px; padding: 6px 12px; border-radius: 999px; "
    "background: #e53e3e; color: #fff; font-size: 12px; font-weight: 600; cursor: "
    "pointer;";
constexpr const char* kTimer =
    "font-size: 13px; color: rgba(255,255,255,0.78); font-variant-numeric: tabular-nums; white-space: "
    "nowrap;";

// The people sheet covers the call's surface, not the window.
constexpr components::OverlayLook kSheetLook = {.z_index = 10,
                                                .backdrop = "rgba(0,0,0,0.6)",
                                                .padding = "0",
                                                .align_items = "flex-end",
                                                .position = "absolute"};
constexpr const char* kSheet =
    "width: 100%; max-width: 480px; max-height: 70%; overflow-y: auto; box-sizing: border-box; background: "
    "var(--tc-bg-primary); color: var(--tc-text-primary); border-radius: 16px 16px 0 0; padding: 16px 16px "
    "calc({} + 20px);";
constexpr const char* kSheetTitle = "font-size: 16px; font-weight: 700; margin-bottom: 2px;";
constexpr const char* kSheetSubtitle =
    "font-size: 13px; color: var(--tc-text-secondary); margin-bottom: 14px;";
constexpr const char* kSheetRow = "display: flex; align-items: center; gap: 12px; padding: 8px 0;";
constexpr const char* kSheetNames = "flex: 1; min-width: 0; display: flex; flex-direction: column;";
constexpr const char* kSheetName = "font-size: 15px; font-weight: 600;";
constexpr const char* kSheetHandle = "font-size: 12px; font-weight: 500; color: var(--tc-text-secondary);";
constexpr const char* kBadge =
    "font-size: 12px; font-weight: 700; padding: 4px 10px; border-radius: 999px; background: {}; color: {}; "
    "flex-shrink: 0;";

// The program's own icons (markup, never text from outside).
std::string chevron_left(int size) {
  return components::icon(components::Icon::ChevronLeft, {.size = size, .stroke_width = "2.5"});
}
std::string handset(int size) { return components::icon(components::Icon::HangUp, {.size = size}); }

// Inserts the markup without escaping, so it must come from components::icon. Names and other call
// data belong in text children.
Element icon(std::string markup) {
  using namespace veltra::html;
  return span({style("display: inline-flex;"), dangerous_inner_html(std::move(markup))});
}

// The pointer leads into the given state, so it is good only until that state is replaced. Null
// means there is no call to draw here, which includes an incoming one still waiting for an answer.
const calls::CallInfo* shown_call(const calls::CallState& state) {
  if (const auto* s = std::get_if<states::Outgoing>(&state)) return &s->info;
  if (const auto* s = std::get_if<states::Active>(&state)) return &s->info;
  return nullptr;
}

// Wider than shown_call: an incoming call counts as live although this surface does not draw it.
bool is_live(const calls::CallState& state) {
  return std::holds_alternative<states::Outgoing>(state) || std::holds_alternative<states::Incoming>(state) ||
         std::holds_alternative<states::Active>(state);
}

// Hangs up, then places a new 1:1 call in the same chat the way the chat
// view's call buttons do (the engine runs the placing as a task of its own,
// so it begins from Ended).
void call_again(const calls::CallInfo& info) {
  call_engine::hang_up_call();
  calls::start_call(info.channel_id, info.title, false, calls::is_video_mode(info.mode));
}

// Reconnecting overrides the measured quality: one amber bar, whatever CALL_QUALITY holds.
// Otherwise a quality of 1 gives 3 - 1 = 2 lit bars in the second colour, with the third bar
// greyed.
Element header(CallMode mode) {
  using namespace veltra::html;
  const bool reconnecting = calls::CALL_RECONNECTING.read();
  // Values above 2 count as 2. This keeps the colour index inside the array and leaves at least
  // one bar lit.
  const std::uint8_t quality = std::min<std::uint8_t>(calls::CALL_QUALITY.read(), 2);
  const int lit = reconnecting ? 1 : 3 - quality;
  const char* colour = reconnecting ? "#faa61a" : kQualityColours[quality];
  std::vector<Element> bars;
  for (int i = 0; i < 3; ++i) {
    // Heights run 6, 10 and 14 px, within the 16px row. The data attribute states lit or off apart
    // from the colour.
    bars.push_back(span({attr("data-call-bar", i < lit ? "lit" : "off"),
                         style(fmt::format(kBar, 6 + 4 * i, i < lit ? colour : kBarOff))}));
  }
  return div(
      {attr("data-app-test", "call-header"), style(fmt::format(kHeader, kSafeTop))},
      div({attr("data-app-test", "call-minimize"), attr("role", "button"), attr("aria-label", "Minimize"),
           style(kChevronTarget), on_click([] { calls::CALL_MINIMIZED.set(true); }, Propagation::Stop)},
          icon(chevron_left(24))),
      div({class_(kOneLine), attr("data-app-test", "call-mode-label"),
           style(fmt::format(kModeLabel, reconnecting ? "#faa61a" : "#fff"))},
          std::string(reconnecting ? kReconnecting : call_mode_label(mode))),
      div({attr("data-app-test", "call-quality"),
           attr("title", reconnecting ? kReconnecting : "Connection quality"), style(kBars)},
          std::move(bars)));
}

// Only the strip carries the drag handlers, so a press on either button cannot start a drag. Being
// a fragment, the three pieces sit directly in the root's column: the strip keeps its 13px and the
// buttons share the rest equally.
Element mini_bar(const CallWindowDrag& drag) {
  using namespace veltra::html;
  return veltra::fragment(
      {div({attr("data-app-test", "call-drag-strip"), style(kDragStrip), call_window_drag_strip(drag)},
           icon(components::icon(components::Icon::Move, {.size = 10, .stroke_width = "2.5"}))),
       button({class_(kOneLine), attr("data-app-test", "call-mini-back"),
               style(fmt::format(kMiniButton, "#23a55a")),
               on_click([] { calls::CALL_MINIMIZED.set(false); }, Propagation::Stop)},
              icon(chevron_left(11)), "Back"),
       button({class_(kOneLine), attr("data-app-test", "call-mini-end"),
               style(fmt::format(kMiniButton, "#e53e3e")),
               on_click([] { call_engine::hang_up_call(); }, Propagation::Stop)},
              icon(handset(11)), "End")});
}

// Offers two remedies: the retry reacquires audio within the current call, while "Call again"
// gives that call up for a new one. The click handler of "Call again" holds its own copy of the
// info, because hanging up replaces the state the original lives in.
Element audio_banner(AudioHealth health, const calls::CallInfo& info) {
  using namespace veltra::html;
  // While a recovery runs the retry button is disabled, so a click cannot ask for a second one.
  // Any other health value passed in gets the "not connected" wording.
  const bool recovering = health == AudioHealth::Recovering;
  // The empty handler is there for Propagation::Stop: a click on the banner's body ends here and
  // does not reach handlers further up.
  return div({attr("data-app-test", "call-audio-banner"), style(kBanner), on_click([] {}, Propagation::Stop)},
             div({style(kBannerText)}, recovering ? "Reconnecting audio\u2026" : "Audio not connected."),
             button({attr("data-app-test", "call-audio-retry"), bool_attr("disabled", recovering),
                     style(fmt::format(kBannerButton, "rgba(255,255,255,0.16)") +
                           (recovering ? " opacity: 0.6;" : "")),
                     on_click([] { call_engine::reacquire_audio_now(); })},
                    recovering ? "Retrying\u2026" : "Retry audio"),
             button({attr("data-app-test", "call-again"), style(fmt::format(kBannerButton, "#23a55a")),
                     on_click([info] { call_again(info); }, Propagation::Stop)},
                    "Call again"));
}

// The count is the number of participants now listed, set against the mode's capacity, as in "1 of
// 16". The signal is captured by value, so the click handler can open the sheet after this render
// is over.
Element bottom_bar(CallMode mode, std::size_t count, std::string timer, veltra::Signal<bool> sheet) {
  using namespace veltra::html;
  // The empty div in the middle takes the 1fr column. Without it the end pill and timer would fall
  // into that column instead of the right-hand one.
  return div({attr("data-app-test", "call-bottom-bar"), style(kBottomBar)},
             div({style(kBottomGrid)},
                 div({attr("data-app-test", "call-people"), attr("role", "button"), style(kPeoplePill),
                      on_click([sheet] { sheet.set(true); }, Propagation::Stop)},
                     icon(components::icon(components::Icon::People, {.size = 16})),
                     fmt::format("{} of {}", count, call_capacity(mode))),
                 div({}),
                 div({style(kBottomRight)},
                     div({class_(kOneLine), id("call-end"), attr("data-app-test", "call-end"),
                          attr("role", "button"), style(kEndPill),
                          on_click([] { call_engine::hang_up_call(); }, Propagation::Stop)},
                         icon(handset(14)), "Click here to end call"),
                     span({class_(kOneLine), attr("data-app-test", "call-timer"), style(kTimer)},
                          std::move(timer)))));
}

// Someone with the camera off and the microphone muted is watching; anyone else is streaming.
// Camera off alone still counts as streaming, since that person can be heard. Of three people with
// one fully off, the subtitle reads "2 streaming · 1 watching".
Element participants_sheet(CallMode mode, const std::vector<calls::CallParticipant>& people,
                           veltra::Signal<bool> sheet) {
  using namespace veltra::html;
  // The same test as is_watching in the loop below. Both have to change together, or the
  // subtitle's numbers stop matching the badges.
  const auto watching = static_cast<std::size_t>(
      std::ranges::count_if(people, [](const auto& p) { return p.camera_off && p.muted; }));
  std::vector<Element> rows;
  for (const calls::CallParticipant& person : people) {
    const bool is_watching = person.camera_off && person.muted;
    // The handle is looked up by account id. When it is empty the row leaves out the "@" line
    // rather than showing a bare sign.
    const std::string handle = member_names::member_display_name(person.account_id).handle;
    const std::string name = models::trimmed(person.display_name);
    rows.push_back(
        div({attr("data-app-test", "call-sheet-row"), style(kSheetRow)},
            component(components::Avatar,
                      components::AvatarProps{
                          .name = name, .image_url = models::trimmed(person.avatar_url), .size = 40}),
            div({style(kSheetNames)}, div({class_(kOneLine), style(kSheetName)}, person.display_name),
                handle.empty()
                    ? veltra::empty()
                    : div({class_(kOneLine), attr("data-app-test", "call-sheet-handle"), style(kSheetHandle)},
                          "@" + handle)),
            span({attr("data-app-test", "call-sheet-badge"),
                  style(is_watching ? fmt::format(kBadge, "rgba(255,255,255,0.10)", "rgba(255,255,255,0.7)")
                                    : fmt::format(kBadge, "rgba(67,181,129,0.18)", "#43B581"))},
                 is_watching ? "Watching" : "Streaming")));
  }
  std::vector<Element> content;
  content.reserve(rows.size() + 2);
  content.push_back(div({attr("data-app-test", "call-sheet-title"), style(kSheetTitle)},
                        fmt::format("In this call \u00b7 {} of {}", people.size(), call_capacity(mode))));
  content.push_back(div({attr("data-app-test", "call-sheet-subtitle"), style(kSheetSubtitle)},
                        fmt::format("{} streaming \u00b7 {} watching", people.size() - watching, watching)));
  // Elements are moved, not copied, and rows is not used afterwards. The title and subtitle are
  // already in place, so the people follow them in list order.
  std::ranges::move(rows, std::back_inserter(content));
  // Closing only sets the signal to false; the next render of InCallSurface then leaves the sheet
  // out.
  return components::overlay({.name = "call-sheet",
                              .look = kSheetLook,
                              .on_close = [sheet] { sheet.set(false); },
                              .card_style = fmt::format(kSheet, kSafeBottom),
                              .backdrop_test = "call-sheet-layer",
                              .card_test = "call-sheet"},
                             std::move(content));
}

// One tick a second while a call is live; ends on the first tick after.
veltra::Task<bool> tick_while_live(veltra::Signal<std::uint64_t> tick) {
  for (;;) {
    co_await veltra::sleep(1000);
    // The check comes after the sleep, so an ended call is noticed up to a second late. peek()
    // reads the state without subscribing to it.
    if (!is_live(calls::CALL_STATE.peek())) co_return true;
    // The number itself is not shown. Its change causes a render, which works out the time afresh
    // from the wall clock, so late ticks do not add up to a wrong timer.
    tick.set(tick.peek() + 1);
  }
}

}  // namespace

// Integer division drops the remainder, so 59,999 ms still reads "00:59". The width of two is a
// minimum, and longer minute counts print in full.
std::string format_call_timer(std::uint64_t ms) {
  return fmt::format("{:02}:{:02}", ms / 60'000, (ms / 1'000) % 60);
}

std::string_view call_mode_label(CallMode mode) {
  switch (mode) {
    case CallMode::Voice1on1:
      return "1-on-1 call";
    case CallMode::Video1on1:
      return "1-on-1 video call";
    case CallMode::VoiceGroup:
      return "group call";
    case CallMode::VideoGroup:
      return "group video call";
  }
  // Reached only by a value outside the four enumerators. The view returned points at a string
  // literal here as above, so it does not expire.
  return "1-on-1 call";
}

std::uint32_t call_capacity(CallMode mode) { return calls::is_group_mode(mode) ? 16 : 2; }

std::string call_timer_text(const calls::CallState& state, std::int64_t ring_started_at_ms,
                            std::int64_t now_ms) {
  // The difference is taken signed and raised to 0 before the cast. A start 50,000 ms in the
  // future would otherwise turn into a huge unsigned number; here it gives "00:00".
  const auto since = [now_ms](std::int64_t from) {
    return format_call_timer(static_cast<std::uint64_t>(std::max<std::int64_t>(0, now_ms - from)));
  };
  // A connected call counts from its own connection moment and ignores the ring start.
  if (const auto* active = std::get_if<states::Active>(&state))
    return "In call " + since(active->connected_at_ms);
  if (std::holds_alternative<states::Outgoing>(state)) return "Ringing " + since(ring_started_at_ms);
  return {};
}

std::string call_surface_root_style(bool minimized, bool group,
                                    const std::optional<calls::CallWindowPosition>& position) {
  // A stored position matters only to the mini form; the larger forms have fixed offsets.
  if (minimized) return floating_call_window_style(position) + kRootMini;
  return std::string(kRootCommon) + (group ? kRootGroup : kRootWhole);
}

void reset_screen_share() { calls::CALL_FOCUSED_SLOT.set(std::nullopt); }

Element InCallSurface(const InCallSurfaceProps& props) {
  using namespace veltra::html;
  // The hooks stand before the early return below, so they run in the same order on every render,
  // whether or not there is a call to draw.
  const CallWindowDrag drag = use_call_window_drag();
  const auto tick = veltra::use_signal(std::uint64_t{0});
  const auto sheet = veltra::use_signal(false);
  veltra::use_resource([tick] { return tick_while_live(tick); });
  // The read subscribes this component to the tick and drops the value. Without it a tick would
  // cause no render and the timer would stand still.
  tick.read();

  const calls::CallState& state = calls::CALL_STATE.read();
  // Points into the state held by the signal, so it serves this render only. Whatever a handler
  // needs later has to be copied.
  const calls::CallInfo* info = shown_call(state);
  if (info == nullptr) return veltra::empty();
  const CallMode mode = info->mode;
  const bool minimized = calls::CALL_MINIMIZED.read();
  const AudioHealth health = calls::CALL_AUDIO_HEALTH.read();
  // The mini form leaves the banner out even while audio is in trouble; it shows once the window
  // is restored.
  const bool banner = !minimized && (health == AudioHealth::Stalled || health == AudioHealth::Recovering);
  const auto& people = calls::CALL_PARTICIPANTS.read();
  // Counts only once the call is Active, so a call still being placed keeps its "Ringing" text
  // even if the flag is set.
  const bool connecting = calls::CALL_CONNECTING.read() && std::holds_alternative<states::Active>(state);
  // While the call reconnects its time does not run on as if it went on.
  const bool reconnecting = calls::CALL_RECONNECTING.read() && std::holds_alternative<states::Active>(state);
  // Connecting wins over reconnecting when both flags are set, and either one replaces the running
  // time.
  std::string timer = connecting     ? std::string(kConnecting)
                      : reconnecting ? std::string(kReconnecting)
                                     : call_timer_text(state, calls::CALL_RING_STARTED_AT_MS.read(),
                                                       veltra::wall_clock_unix_ms());

  // Built in the mini form too, where the box is merely hidden, so minimizing does not tear down
  // the video elements. Without a grid function the box stays empty.
  Element grid = props.grid ? component(props.grid, mode) : veltra::empty();
  // Pieces that are not shown are replaced by an empty element in the same place, so the grid box
  // is the root's third child in both forms. The drag layer stands beside the root, because inside
  // it its z-index would count only within the root's own stacking.
  return veltra::fragment(
      {div({id("call-pip-root"),
            attr("data-call-form", minimized ? "mini" : (calls::is_group_mode(mode) ? "group" : "whole")),
            style(call_surface_root_style(minimized, calls::is_group_mode(mode),
                                          calls::CALL_WINDOW_POSITION.read()))},
           minimized ? mini_bar(drag) : header(mode), banner ? audio_banner(health, *info) : veltra::empty(),
           div({id("call-grid-box"), style(fmt::format(kGridBox, minimized ? "none" : "flex"))},
               std::move(grid)),
           minimized ? veltra::empty() : bottom_bar(mode, people.size(), std::move(timer), sheet),
           sheet.read() ? participants_sheet(mode, people, sheet) : veltra::empty()),
       minimized ? call_window_drag_layer(drag) : veltra::empty()});
}

}  // namespace tavik::call_overlay
