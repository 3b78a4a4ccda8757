/*
 * Draws the participant list either as a fixed grid of seats or as one enlarged seat, depending on
 * whether a focused slot is set. The layout reads the list and the focus as signals, so a click
 * only has to set the slot and the page follows. Both views find occupants through the same slot
 * lookup and draw a person through the same tile component, which stacks picture, cover, name
 * strip and marks. The own tile adds controls that pass microphone and camera changes to the call
 * engine.
 */
#include "src/ui/call_overlay/call_grid.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/call_overlay/call_glyphs.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/vdom/html.h"

namespace tavik::call_overlay {

namespace {

using calls::CallMode;
using calls::CallParticipant;

constexpr std::string_view kSeatPlaceholder =
    "position: absolute; inset: 0; background: #14161a; display: flex; align-items: center; "
    "justify-content: center;";
constexpr std::string_view kCover =
    "position: absolute; inset: 0; background: #000; pointer-events: none; display: flex; align-items: "
    "center; justify-content: center;";
// Who is in a tile with no picture to show: their avatar, not a black box;
// smaller in a group call's sixteen seats, so the name strip below stays clear of it.
constexpr std::uint32_t kCoverAvatarSize = 64;
constexpr std::uint32_t kGroupCoverAvatarSize = 40;
constexpr std::string_view kMutedLabel = "margin-left: 6px; font-weight: 700; color: #f04747;";
constexpr std::string_view kNameStrip =
    "position: absolute; left: 6px; right: 6px; bottom: 6px; padding: 2px 6px; border-radius: 4px; "
    "background: rgba(0,0,0,0.55); color: #ffffff; font-size: 11px; font-weight: 600;";
constexpr std::string_view kHandle = "margin-left: 4px; font-weight: 500; color: rgba(255,255,255,0.7);";
// Uses the same 6px right and bottom offsets as the name strip and so lies over the strip's right
// end; the z-index keeps it on top.
constexpr std::string_view kMutedBadge =
    "position: absolute; right: 6px; bottom: 6px; width: 20px; height: 20px; border-radius: 999px; z-index: "
    "3; "
    "background: rgba(0,0,0,0.6); pointer-events: none; display: flex; align-items: center; "
    "justify-content: center;";
constexpr std::string_view kSpeakingRing =
    "position: absolute; inset: 0; pointer-events: none; box-shadow: inset 0 0 0 2px #23a55a;";
constexpr std::string_view kControlsColumn =
    "position: absolute; top: 0; right: 0; z-index: 4; display: flex; flex-direction: column; gap: 0;";
constexpr std::string_view kBackPill =
    "position: absolute; top: 12px; left: 12px; display: flex; align-items: center; gap: 6px; "
    "padding: 8px 12px 8px 10px; border-radius: 999px; background: rgba(0,0,0,0.55); color: #ffffff; "
    "font-size: 13px; font-weight: 600; backdrop-filter: blur(8px); -webkit-backdrop-filter: blur(8px); "
    "cursor: pointer; z-index: 3;";

// `on` picks the background alone: green for on, red for off. `extra` has to bring the cursor and
// the opacity, since the base style sets neither.
std::string control_style(bool on, std::string_view extra) {
  return fmt::format(
      "-webkit-appearance: none; appearance: none; display: flex; align-items: center; justify-content: "
      "center; "
      "width: 18px; height: 18px; padding: 0; border-radius: 4px; border: none; background: {}; {}",
      on ? "#23a55a" : "#e53e3e", extra);
}

// A set index must belong to this same list; it is not checked here, and `call_seat_occupants`
// only hands out indexes of the list it was given. The props hold a copy of the participant, so
// the tile does not refer back into the vector.
veltra::Element tile_of(const std::vector<CallParticipant>& list, std::optional<std::size_t> at,
                        CallMode mode) {
  if (!at) return veltra::empty();
  return veltra::component(CallTileBody, CallTileProps{list[*at], mode});
}

veltra::Element seat_placeholder() {
  using namespace veltra::html;
  return div({style(kSeatPlaceholder)}, call_glyph(CallGlyph::Person, 34, "rgba(255,255,255,0.16)"));
}

veltra::Element seat_grid(const std::vector<CallParticipant>& list, CallMode mode) {
  using namespace veltra::html;
  const std::uint32_t seats = call_seat_count(mode);
  const std::uint32_t columns = call_seat_columns(mode);
  const auto occupants = call_seat_occupants(list, seats);
  const bool one_to_one = !calls::is_group_mode(mode);
  std::vector<veltra::Element> cells;
  cells.reserve(seats);
  for (std::uint32_t i = 0; i < seats; ++i) {
    // Only an occupied seat of a 1:1 call can be focused. An empty seat, or any seat of a group
    // call, gets neither the handler nor the pointer cursor.
    const bool clickable = one_to_one && occupants[i].has_value();
    // Id and key come from the seat number and not from the person in it, so they stay the same
    // when people join, leave or change seats.
    Attrs attrs{
        id(fmt::format("app-call-slot-{}", i)), key(fmt::format("seat-{}", i)),
        clickable ? on_click([i] { calls::CALL_FOCUSED_SLOT.set(i); }) : Attr::nothing(),
        style(fmt::format("position: relative; border-radius: 8px; overflow: hidden; background: #14161a; "
                          "border: 1.5px solid #ffffff; cursor: {};",
                          clickable ? "pointer" : "default"))};
    cells.push_back(
        div(std::move(attrs), occupants[i] ? tile_of(list, occupants[i], mode) : seat_placeholder()));
  }
  // The rows are the seats divided by the columns: 2 / 1 = 2 for a 1:1 call and 16 / 4 = 4 for a
  // group call. The division drops a remainder, so the seat count has to stay a multiple of the
  // columns. The zero minimum in `minmax` lets a track get smaller than its content, which keeps
  // the seats equal in size.
  return div(
      {id("app-call-seats"),
       style(fmt::format("flex: 1; min-height: 0; display: grid; grid-template-columns: repeat({}, minmax(0, "
                         "1fr)); grid-template-rows: repeat({}, minmax(0, 1fr)); gap: 6px; align-content: "
                         "stretch; overflow: hidden;",
                         columns, seats / columns))},
      std::move(cells));
}

veltra::Element focus_view(const std::vector<CallParticipant>& list, CallMode mode, std::uint32_t slot) {
  using namespace veltra::html;
  const auto occupants = call_seat_occupants(list, call_seat_count(mode));
  // The slot was stored by an earlier click, and the list may have changed since. A slot past the
  // seats, such as 5 in a 1:1 call, and a seat whose occupant has left both read as no occupant;
  // the frame then shows with the Back pill alone, and the user can still return.
  const std::optional<std::size_t> at = slot < occupants.size() ? occupants[slot] : std::nullopt;
  return div(
      {id("app-call-focus"),
       style("flex: 1; min-height: 0; border-radius: 12px; overflow: hidden; cursor: pointer; background: "
             "#1a1a1a; position: relative;"),
       on_click([] { calls::CALL_FOCUSED_SLOT.set(std::nullopt); })},
      tile_of(list, at, mode),
      div({id("app-call-focus-back"), style(kBackPill),
           on_click(
               [](veltra::MouseEvent& e) {
                 // The pill lies inside the focus view, which has a click handler of its own.
                 // Stopping the event here keeps one click from running both.
                 e.stop_propagation();
                 calls::CALL_FOCUSED_SLOT.set(std::nullopt);
               },
               Propagation::Stop)},
          call_glyph(CallGlyph::ChevronLeft, 16, "#ffffff"), span("Back")));
}

}  // namespace

std::uint32_t call_seat_count(CallMode mode) { return calls::is_group_mode(mode) ? 16 : 2; }
std::uint32_t call_seat_columns(CallMode mode) { return calls::is_group_mode(mode) ? 4 : 1; }

std::vector<std::optional<std::size_t>> call_seat_occupants(const std::vector<CallParticipant>& participants,
                                                            std::uint32_t seat_count) {
  std::vector<std::optional<std::size_t>> seats(seat_count);
  for (std::size_t i = 0; i < participants.size(); ++i) {
    const std::uint32_t slot = participants[i].slot;
    // The first test keeps the index inside `seats`; the second lets the earlier entry keep a
    // shared seat. With slots 0, 5, 5, 16 and sixteen seats, seat 0 holds index 0, seat 5 holds
    // index 1, and the last two participants get no tile.
    if (slot < seat_count && !seats[slot]) seats[slot] = i;
  }
  return seats;
}

veltra::Element CallGridLayout(const CallGridProps& props) {
  using namespace veltra::html;
  const auto& list = calls::CALL_PARTICIPANTS.read();
  const auto& focused = calls::CALL_FOCUSED_SLOT.read();
  return div(
      {style("position: absolute; inset: 0; background: #000; display: flex; flex-direction: column;")},
      div({style("flex: 1; min-height: 0; padding: 8px; display: flex; flex-direction: column; align-items: "
                 "stretch; box-sizing: border-box;")},
          focused ? focus_view(list, props.mode, *focused) : seat_grid(list, props.mode)));
}

veltra::Element CallTileBody(const CallTileProps& props) {
  using namespace veltra::html;
  const CallParticipant& p = props.participant;
  const bool self = p.is_self;
  std::vector<veltra::Element> layers;
  // Without an element id there is nothing to attach a stream to, so both picture elements are
  // left out. The cover condition further down tests for the same thing, so such a tile still
  // shows an avatar.
  if (!p.element_id.empty()) {
    layers.push_back(
        video({id(p.element_id), attr("autoplay", "true"), attr("playsinline", "true"),
               attr("muted", self ? "true" : "false"),
               style(fmt::format("width: 100%; height: 100%; object-fit: cover; background: #000;{}",
                                 self ? " transform: scaleX(-1);" : ""))}));
    // The canvas lies over the video at full size and takes the same left-to-right flip on the own
    // tile. Without it, frames drawn here would face the other way from the video beneath.
    layers.push_back(canvas({id(p.element_id + "-frame"),
                             style(fmt::format("position: absolute; inset: 0; width: 100%; height: 100%;{}",
                                               self ? " transform: scaleX(-1);" : ""))}));
  }
  // While the call reconnects, the other side's picture is a frozen frame:
  // its avatar shows instead.
  if (p.element_id.empty() || p.camera_off || (!self && calls::CALL_RECONNECTING.read())) {
    // The cover is added on top and the video and canvas stay in the page under it, so the picture
    // needs no new elements when the cover goes. Several reasons at once, such as camera off while
    // reconnecting, still give one cover.
    layers.push_back(div({class_("tc-call-cover"), style(kCover)},
                         veltra::component(components::Avatar,
                                           components::AvatarProps{.name = models::trimmed(p.display_name),
                                                                   .image_url = models::trimmed(p.avatar_url),
                                                                   .size = calls::is_group_mode(props.mode)
                                                                               ? kGroupCoverAvatarSize
                                                                               : kCoverAvatarSize})));
  }
  // An empty account id skips the lookup and leaves the handle empty; the strip then shows the
  // display name without an "@" part.
  const std::string handle =
      p.account_id.empty() ? std::string() : member_names::member_display_name(p.account_id).handle;
  // The badge and the microphone button are glyphs alone: the strip says it in words.
  const bool muted = self ? calls::CALL_MUTED.read() : p.muted;
  // For the own tile `muted` comes from CALL_MUTED and not from the list entry, so the label
  // follows the microphone button even when the entry in the list says something else.
  layers.push_back(
      // One line cut with an ellipsis: the shell's sheet wraps an inline
      // "nowrap", so the class says it.
      div({class_("tc-call-name tc-nowrap-ellipsis"), style(kNameStrip)}, p.display_name,
          handle.empty() ? veltra::empty() : span({style(kHandle)}, "@" + handle),
          muted ? span({class_("tc-call-muted-label"), style(kMutedLabel)}, "Muted") : veltra::empty()));
  if (self) layers.push_back(veltra::component(SelfTileControls, CallGridProps{props.mode}));
  // The badge is for other people's tiles; the own tile already shows its state on the microphone
  // button.
  if (!self && p.muted) {
    layers.push_back(
        div({class_("tc-call-muted"), title("Muted"), attr("aria-label", "Muted"), style(kMutedBadge)},
            call_glyph(CallGlyph::MicOff, 13, "#f04747")));
  }
  // Pushed last, so the ring is not hidden by the cover or the name strip, which have no z-index
  // and come earlier.
  if (p.speaking) layers.push_back(div({class_("tc-call-speaking"), style(kSpeakingRing)}));
  return div({style("position: absolute; inset: 0;")}, std::move(layers));
}

veltra::Element SelfTileControls(const CallGridProps& props) {
  using namespace veltra::html;
  const bool muted = calls::CALL_MUTED.read();
  // A 1:1 call whose capture got no microphone (nothing, or a camera alone)
  // sends no sound: its button shows the microphone off and says why, not
  // "Mute my audio". (A group call joins without one and captures it at the
  // first unmute.)
  const bool no_microphone =
      !muted && !calls::is_group_mode(props.mode) &&
      (calls::CALL_LOCAL_MEDIA.read() == calls::LocalMedia::None || calls::CALL_NO_MICROPHONE.read());
  // Drives both the colour and the glyph. Unmuted with LocalMedia::None, a 1:1 call gives a red
  // button with the crossed microphone, while a group call gives a green one with the plain
  // microphone. When muted, the button is red in either kind of call and offers to unmute.
  const bool sends = !muted && !no_microphone;
  const char* mic_title = muted ? "Unmute my audio" : no_microphone ? "No microphone" : "Mute my audio";
  std::vector<veltra::Element> buttons;
  buttons.push_back(
      button({id("app-call-self-mic"), type("button"), title(mic_title), attr("aria-label", mic_title),
              style(control_style(sends, "cursor: pointer; opacity: 1;")),
              on_click(
                  [](veltra::MouseEvent& e) {
                    // The controls sit inside a seat or the focus view. If the click went on,
                    // pressing the button in a 1:1 call would also open or close the focus view.
                    e.stop_propagation();
                    // The state is looked up when the click happens rather than captured at render
                    // time, so the call toggles the current value.
                    call_engine::set_call_muted(!calls::CALL_MUTED.peek());
                  },
                  Propagation::Stop)},
             call_glyph(sends ? CallGlyph::Mic : CallGlyph::MicOff, 11, "#ffffff")));
  if (calls::is_video_mode(props.mode)) {
    // Only LocalMedia::Camera counts as on; Microphone and None both lead to "Turn on camera".
    const bool camera = calls::CALL_LOCAL_MEDIA.read() == calls::LocalMedia::Camera;
    buttons.push_back(button(
        {id("app-call-self-camera"), type("button"), title(camera ? "Turn off camera" : "Turn on camera"),
         style(control_style(camera, "cursor: pointer; opacity: 1;")),
         on_click(
             [camera](veltra::MouseEvent& e) {
               e.stop_propagation();
               // `camera` is the value the button was drawn with, so the click does what its title
               // says. Turning the camera off asks for Microphone and not None, because None would
               // give up the sound as well.
               call_engine::switch_call_media(camera ? calls::LocalMedia::Microphone
                                                     : calls::LocalMedia::Camera);
             },
             Propagation::Stop)},
        call_glyph(CallGlyph::Camera, 11, "#ffffff")));
    // A dimmed mark rather than a button: it has no handler and takes no pointer events.
    buttons.push_back(
        div({id("app-call-self-screen"),
             style(control_style(false, "cursor: default; opacity: 0.45; pointer-events: none;"))},
            call_glyph(CallGlyph::Monitor, 11, "#ffffff")));
  }
  return div({id("app-call-self-controls"), style(kControlsColumn)}, std::move(buttons));
}

veltra::Element call_grid_box(CallMode mode) {
  using namespace veltra::html;
  // The relative position matters: the layout inside is absolute with inset 0 and fills its
  // nearest positioned ancestor, which has to be this box. The zero minimum height lets the box
  // shrink within a flex column.
  return div({id(kCallGridBoxId), style("position: relative; flex: 1; min-height: 0;")},
             veltra::component(CallGridLayout, CallGridProps{mode}));
}

}  // namespace tavik::call_overlay
