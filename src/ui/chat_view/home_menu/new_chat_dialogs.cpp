/*
 * Renders the New Group and Join Group dialogs from the shared state and wires their controls to
 * the handlers in new_chat_actions. Each dialog returns an empty element unless Home is open and
 * its flag is up; otherwise it reads its signals, derives whether the main button is enabled,
 * fills a list of card children and wraps them in the common overlay. Click handlers capture the
 * enabled or busy value of the render that made them, so a click is judged by what the user saw.
 * The small helpers for labels, counters and styles hold the rules both dialogs show.
 */
#include "src/ui/chat_view/home_menu/new_chat_dialogs.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_view/home_menu/new_chat_actions.h"
#include "src/ui/chat_view/home_menu/new_chat_tasks.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::home_menu {

namespace {

constexpr components::OverlayLook kDialogLook{
    .z_index = 9999, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};
// The height cap and scrolling keep the buttons reachable on a short screen, since this card is
// the taller one; the join card has neither. The one slot is the background colour.
constexpr const char* kNewGroupCard =
    "max-width: 380px; width: 100%; background: {}; border-radius: 14px; padding: 20px; box-shadow: 0 10px "
    "30px rgba(0,0,0,0.5); max-height: 90vh; overflow-y: auto;";
constexpr const char* kJoinCard =
    "max-width: 380px; width: 100%; background: {}; border-radius: 14px; padding: 20px; box-shadow: 0 10px "
    "30px rgba(0,0,0,0.5);";
constexpr const char* kTitle = "font-size: 17px; font-weight: 800; color: {}; margin-bottom: {}px;";
constexpr const char* kPhotoBlock =
    "display: flex; flex-direction: column; align-items: center; gap: 6px; margin-bottom: 14px;";
constexpr const char* kPhotoRow = "display: flex; align-items: center;";
constexpr const char* kPhotoBox =
    "width: 84px; height: 84px; border-radius: 14px; background: {}; overflow: hidden; border: 1px dashed "
    "{};";
// Clips the file input to a single pixel instead of using display: none, so it stays in the layout
// and can still take keyboard focus while the label is what the user sees.
constexpr const char* kHiddenInput =
    "position:absolute;width:1px;height:1px;padding:0;margin:-1px;overflow:hidden;clip:rect(0,0,0,0);white-"
    "space:nowrap;border:0;";
// Fills the whole photo box, so a click anywhere inside it opens the file chooser, not just one on
// the icon.
constexpr const char* kPhotoLabel =
    "display: flex; align-items: center; justify-content: center; width: 100%; height: 100%; cursor: "
    "pointer; -webkit-user-select: none; user-select: none;";
constexpr const char* kPreview = "width: 100%; height: 100%; object-fit: cover;";
constexpr const char* kCameraBox = "width: 28px; height: 28px; color: {};";
constexpr const char* kHint = "font-size: 11px; color: {};";
constexpr const char* kLabelRow =
    "display: flex; justify-content: space-between; align-items: baseline; margin-bottom: 4px;";
constexpr const char* kLabel =
    "font-size: 11px; font-weight: 700; color: {}; text-transform: uppercase; letter-spacing: 0.3px;";
constexpr const char* kCounter = "font-size: 11px; color: {};";
// Slots in order: background, text colour, border colour, bottom margin in pixels. With border-box
// sizing the padding and border count within the 100% width, so the field does not stick out of
// the card.
constexpr const char* kField =
    "width: 100%; box-sizing: border-box; padding: 10px 12px; border-radius: 10px; background: {}; color: "
    "{}; border: 1px solid {}; outline: none; font-size: 15px; margin-bottom: {}px;";
constexpr const char* kNote = "font-size: 12px; color: {}; margin: 2px 0 12px; line-height: 1.4;";
constexpr const char* kJoinHint = "font-size: 13px; color: {}; line-height: 1.4; margin-bottom: 14px;";
constexpr const char* kError = "font-size: 12px; color: #F87171; margin-bottom: 10px;";
constexpr const char* kButtonRow = "display: flex; gap: 8px; margin-top: 6px;";
constexpr const char* kCancel =
    "flex: 1; text-align: center; padding: 10px; border-radius: 10px; font-size: 14px; font-weight: 600; "
    "cursor: pointer; background: {}; color: {}; border: 1px solid {};";
// Slots in order: cursor, background, text colour, border colour, opacity.
// dialog_main_button_style fills them by position, so a slot added or moved here must change in
// both of its branches.
constexpr const char* kMainButton =
    "flex: 1; text-align: center; padding: 10px; border-radius: 10px; font-size: 14px; font-weight: 600; "
    "cursor: {}; background: {}; color: {}; border: 1px solid {}; opacity: {};";

using palette::kBgPrimary;
using palette::kBgSecondary;
using palette::kInputBg;
using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;

std::string field_style(int margin_bottom) {
  return fmt::format(kField, kBgSecondary, kTextPrimary, kSeparator, margin_bottom);
}

veltra::Element cancel_button(std::string_view test_id, std::function<void()> act) {
  using namespace veltra::html;
  return div({attr("data-app-test", test_id), style(fmt::format(kCancel, kInputBg, kTextPrimary, kSeparator)),
              on_click(std::move(act))},
             "Cancel");
}

// The photo area: a label for the hidden input, holding the preview or the
// camera icon; the hint under it while no photo is picked.
veltra::Element photo_block(const HomeMenuState& s) {
  using namespace veltra::html;
  const std::optional<std::string> photo = s.new_group_photo.read();
  // A preview needs a source that is_preview_image_source accepts, while the hint below depends
  // only on a photo being picked. A picked photo with a source that is not accepted therefore
  // shows the camera icon without the hint.
  const bool shown = photo && !photo->empty() && is_preview_image_source(*photo);
  const bool picked = photo && !photo->empty();
  // The raw HTML set here comes only from the icon component; nothing the user typed goes into it.
  veltra::Element inside =
      shown ? img({attr("data-app-test", "new-group-photo-preview"), src(*photo), alt("Group photo"),
                   style(kPreview)})
            : div({style(fmt::format(kCameraBox, kTextSecondary)),
                   dangerous_inner_html(components::icon(components::Icon::Camera, {.size = 28}))});
  // The input's id and the label's `for` use the same constant, and that link is what lets the
  // label open the chooser. The change handler passes only the state, and the picked image comes
  // back through its signals.
  return div(
      {style(kPhotoBlock)},
      div({style(kPhotoRow)},
          div({attr("data-app-test", "new-group-photo-box"),
               style(fmt::format(kPhotoBox, kBgSecondary, kSeparator))},
              input({type("file"), id(std::string(kNewGroupPhotoInputId)), accept("image/*"),
                     attr("data-veltra-page-files", ""), style(kHiddenInput),
                     on_change([s] { on_new_group_photo_input(s); })}),
              label({attr("for", std::string(kNewGroupPhotoInputId)), style(kPhotoLabel)},
                    std::move(inside)))),
      picked ? veltra::empty()
             : div({attr("data-app-test", "new-group-photo-hint"), style(fmt::format(kHint, kTextSecondary))},
                   std::string(kNewGroupPhotoHint)));
}

veltra::Element label_row(std::string_view text, std::string_view counter_id, std::string counter) {
  using namespace veltra::html;
  return div({style(kLabelRow)}, span({style(fmt::format(kLabel, kTextSecondary))}, std::string(text)),
             span({attr("data-app-test", counter_id), style(fmt::format(kCounter, kTextSecondary))},
                  std::move(counter)));
}

}  // namespace

// Spaces alone do not count as a name. The dialog passes the negated result to
// on_create_group_submit, so the button's look and the handler's early return agree.
bool create_group_enabled(std::string_view name) { return !models::trim_white_space(name).empty(); }

// Checks only that there is text and no join is running. Whether the text is a valid link or code
// is decided on submit, so "abc" enables the button and any complaint about it comes as the error
// line.
bool join_enabled(std::string_view input, bool in_flight) {
  return !in_flight && !models::trim_white_space(input).empty();
}

std::string_view join_button_label(bool in_flight) { return in_flight ? "Joining\u2026" : "Join"; }

// Changes the look only. The button is a div, which has no disabled state and still receives
// clicks, so the click handlers have to check for themselves.
std::string dialog_main_button_style(bool enabled) {
  return enabled ? fmt::format(kMainButton, "pointer", "#3F4147", "#DBDEE1", "#4E5058", "1")
                 : fmt::format(kMainButton, "not-allowed", kInputBg, kTextSecondary, kSeparator, "0.6");
}

// Counts characters rather than bytes, in line with the character limit of the input handlers:
// "Hikers" with a maximum of 40 gives "6/40", and an empty field gives "0/40".
std::string field_counter(std::string_view text, std::size_t max) {
  return fmt::format("{}/{}", models::char_count(text), max);
}

veltra::Element new_group_dialog(bool home, const HomeMenuState& s) {
  using namespace veltra::html;
  if (!home || !ui_flags::NEW_GROUP_DIALOG_OPEN.read()) return veltra::empty();
  const std::string name = s.new_group_name.read();
  const std::string bio = s.new_group_bio.read();
  const bool enabled = create_group_enabled(name);
  std::vector<veltra::Element> card;
  card.push_back(div({style(fmt::format(kTitle, kTextPrimary, 14))}, "New Group"));
  card.push_back(photo_block(s));
  card.push_back(label_row("Group name", "new-group-name-counter", field_counter(name, kNewGroupNameMax)));
  // The maxlength literal repeats kNewGroupNameMax and has to change with it. The handler cuts the
  // text again, so the stored name keeps to the limit whatever the browser lets through.
  card.push_back(
      input({attr("data-app-test", "new-group-name"), type("text"), placeholder("e.g. Weekend Hikers"),
             maxlength("40"), value(name), style(field_style(14)),
             on_input([s](veltra::FormData& e) { on_new_group_name_input(s, e.value); })}));
  // The counter uses kNewGroupBioMax, while the maxlength below is a literal 200; the two must
  // stay equal. An empty bio does not affect the Create button.
  card.push_back(label_row("Bio (optional)", "new-group-bio-counter", field_counter(bio, kNewGroupBioMax)));
  card.push_back(
      input({attr("data-app-test", "new-group-bio"), type("text"), placeholder("What's this group about?"),
             maxlength("200"), value(bio), style(field_style(14)),
             on_input([s](veltra::FormData& e) { on_new_group_bio_input(s, e.value); })}));
  card.push_back(div({style(fmt::format(kNote, kTextSecondary))}, "This creates a Community group."));
  // With a blank name at render the click passes true, and the handler returns without closing the
  // dialog or clearing anything. The id returned for a new group is not used here.
  card.push_back(
      div({style(kButtonRow)}, cancel_button("new-group-cancel", [s] { on_new_group_close(s); }),
          div({attr("data-app-test", "new-group-create"), style(dialog_main_button_style(enabled)),
               on_click([s, empty_at_render = !enabled] { on_create_group_submit(s, empty_at_render); })},
              "Create Group")));
  // Closing through the overlay only lowers the flag, so the name, bio and photo are still there
  // when the dialog is opened again in the same view. Cancel, by contrast, clears them and
  // discards the staged photo.
  return components::overlay({.name = "new-group",
                              .look = kDialogLook,
                              .on_close = [] { ui_flags::NEW_GROUP_DIALOG_OPEN.set(false); },
                              .card_style = fmt::format(kNewGroupCard, kBgPrimary),
                              .backdrop_test = "new-group-backdrop",
                              .card_test = "new-group-dialog"},
                             {std::move(card)});
}

veltra::Element join_group_dialog(bool home, const HomeMenuState& s) {
  using namespace veltra::html;
  if (!home || !ui_flags::JOIN_GROUP_DIALOG_OPEN.read()) return veltra::empty();
  const std::string input_text = s.join_code_input.read();
  const std::string error = s.join_error.read();
  const bool busy = s.join_in_flight.read();
  // `busy` is read once and feeds the button's look, its label and both ways of closing, so these
  // agree within one render.
  const bool enabled = join_enabled(input_text, busy);
  std::vector<veltra::Element> card;
  card.push_back(div({style(fmt::format(kTitle, kTextPrimary, 6))}, "Join Group"));
  card.push_back(
      div({style(fmt::format(kJoinHint, kTextSecondary))}, "Paste a group link or its 10-character code."));
  card.push_back(
      input({attr("data-app-test", "join-group-input"), type("text"),
             placeholder(config::app_config().web_front.host + "/g/qrw5sc9xkj"), value(input_text),
             style(field_style(6)), on_input([s](veltra::FormData& e) { on_join_input(s, e.value); })}));
  // An empty error adds an empty element rather than skipping the push, so the button row is the
  // fifth child in either case.
  card.push_back(error.empty() ? veltra::empty()
                               : div({attr("data-app-test", "join-group-error"), style(kError)}, error));
  card.push_back(div({style(kButtonRow)},
                     cancel_button("join-group-cancel", [s, busy] { on_join_close(s, busy); }),
                     div({attr("data-app-test", "join-group-submit"),
                          style(dialog_main_button_style(enabled)), on_click([s, enabled] {
                            // Uses the value from this render; on_join_submit then checks the live
                            // busy flag, which covers a second click made before the dialog has
                            // rendered again.
                            if (enabled) on_join_submit(s);
                          })},
                         std::string(join_button_label(busy)))));
  // The backdrop follows the same path as Cancel here: while a join runs neither closes the
  // dialog, and otherwise both clear the input and the error.
  return components::overlay({.name = "join-group",
                              .look = kDialogLook,
                              .on_close = [s, busy] { on_join_close(s, busy); },
                              .card_style = fmt::format(kJoinCard, kBgPrimary),
                              .backdrop_test = "join-group-backdrop",
                              .card_test = "join-group-dialog"},
                             {std::move(card)});
}

}  // namespace tavik::chat_view::home_menu
