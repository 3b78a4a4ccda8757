/*
 * Builds the three modal dialogs of a group (un-agree, disband, nickname) and the small handlers
 * that feed them. group_dialogs reads one open flag per dialog on each render and builds the
 * dialogs whose flag is set; the builders take their text from signals in GroupInfoState. Event
 * lambdas hold their own copies of the state and the group id, write input back into the signals
 * and pass confirmations on to the handlers in group_info_handlers.h. Closing a dialog means
 * setting its flag to false, so that the next render leaves it out. The typed disband sentence is
 * checked twice, once to draw the button and again at the click.
 */
#include "src/ui/chat_view/group_info/group_dialogs.h"

#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/chat_view/group_info/member_tasks.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info {

namespace {

using palette::kBgPrimary;
using palette::kBgSecondary;
using palette::kInputBg;
using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;

// The highest of the three looks here: 2147483647 is the largest signed 32-bit value, against
// 10001 for disband and 5099 for the nickname. isolation: isolate gives the overlay a stacking
// context of its own.
constexpr components::OverlayLook kUnagreeLook{
    .z_index = 2147483647, .backdrop = "rgba(0,0,0,0.7)", .padding = "24px", .extra = " isolation: isolate;"};
// The style constants with {} are fmt templates filled strictly in order, so an added slot needs a
// matching argument at the place of use. A literal brace would have to be doubled.
constexpr const char* kUnagreeCard =
    "background: {}; border-radius: 14px; padding: 22px; max-width: 360px; width: 100%; box-shadow: 0 10px "
    "30px rgba(0,0,0,0.6);";
// Passed to style() directly, without fmt::format, so a {} added here would land in the CSS as
// text.
constexpr const char* kUnagreeBadge =
    "display: inline-flex; align-items: center; gap: 6px; padding: 4px 10px; border-radius: 999px; "
    "font-size: "
    "11px; font-weight: 800; margin-bottom: 12px; background: rgba(255, 149, 0, 0.16); color: #FF9500;";
constexpr const char* kUnagreeTitle = "font-size: 17px; font-weight: 800; color: {}; margin-bottom: 8px;";
constexpr const char* kUnagreeText = "font-size: 13px; line-height: 1.5; color: {}; margin-bottom: 18px;";
constexpr const char* kUnagreeCancel =
    "flex: 1; text-align: center; padding: 11px; border-radius: 10px; background: {}; color: {}; border: 1px "
    "solid {}; font-size: 14px; font-weight: 600; cursor: pointer;";
constexpr const char* kUnagreeConfirm =
    "flex: 1; text-align: center; padding: 11px; border-radius: 10px; background: #FF9500; color: white; "
    "font-size: 14px; font-weight: 700; cursor: pointer;";

// Lies above the nickname dialog (5099) and below the un-agree dialog when more than one is open.
constexpr components::OverlayLook kDisbandLook{
    .z_index = 10001, .backdrop = "rgba(0,0,0,0.65)", .padding = "20px"};
constexpr const char* kDisbandCard =
    "background: {}; color: {}; border-radius: 14px; max-width: 400px; width: 100%; padding: 20px; border: "
    "0.5px solid {};";
constexpr const char* kDisbandTitle =
    "font-size: 17px; font-weight: 700; margin-bottom: 8px; color: #FF3B30;";
constexpr const char* kDisbandWarning = "font-size: 14px; color: {}; line-height: 1.5; margin-bottom: 12px;";
constexpr const char* kDisbandInstruction =
    "font-size: 12px; color: {}; margin-bottom: 6px; line-height: 1.5;";
// user-select: text lets the member select the sentence in the box.
constexpr const char* kDisbandSentenceBox =
    "padding: 8px 10px; border-radius: 8px; background: {}; border: 1px solid {}; color: {}; font-size: "
    "13px; "
    "font-family: inherit; line-height: 1.4; margin-bottom: 10px; user-select: text;";
// The slots are text colour, background, border. kNicknameInput takes border, background, text
// colour instead; all are strings, so swapped arguments would still compile.
constexpr const char* kDisbandInput =
    "width: 100%; padding: 8px 10px; font-size: 14px; color: {}; background: {}; border: 1px solid {}; "
    "border-radius: 8px; margin-bottom: 16px; font-family: inherit; box-sizing: border-box;";
constexpr const char* kDisbandCancel =
    "appearance: none; -webkit-appearance: none; padding: 8px 16px; border-radius: 10px; background: {}; "
    "border: 1px solid {}; color: {}; font-size: 14px; font-weight: 600; cursor: pointer; font-family: "
    "inherit;";
// Four slots: background, border, cursor, opacity. disband_dialog fills them with one set for a
// matching sentence and another for the greyed-out button.
constexpr const char* kDisbandConfirm =
    "appearance: none; -webkit-appearance: none; padding: 8px 16px; border-radius: 10px; background: {}; "
    "border: 1px solid {}; color: white; font-size: 14px; font-weight: 700; cursor: {}; opacity: {}; "
    "font-family: inherit;";

constexpr components::OverlayLook kNicknameLook{
    .z_index = 5099, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};
constexpr const char* kNicknameCard =
    "max-width: 360px; width: 100%; background: {}; border: 1px solid {}; border-radius: 14px; padding: "
    "20px; "
    "box-shadow: 0 10px 30px rgba(0,0,0,0.5);";
constexpr const char* kNicknameTitle = "font-size: 17px; font-weight: 800; color: {}; margin-bottom: 12px;";
// The slots are border, background, text colour, a different order from kDisbandInput.
constexpr const char* kNicknameInput =
    "width: 100%; box-sizing: border-box; border: 1px solid {}; background: {}; color: {}; border-radius: "
    "8px; "
    "padding: 10px 12px; font-size: 15px; outline: none; font-family: inherit;";
constexpr const char* kNicknameHint = "font-size: 12px; line-height: 1.4; color: {}; margin: 10px 0 16px;";
constexpr const char* kNicknameCancel =
    "appearance: none; -webkit-appearance: none; padding: 8px 16px; border-radius: 8px; border: 0.5px solid "
    "{}; background: transparent; color: {}; font-size: 14px; font-weight: 600; cursor: pointer; "
    "font-family: "
    "inherit;";
constexpr const char* kNicknameSave =
    "appearance: none; -webkit-appearance: none; padding: 8px 16px; border-radius: 8px; border: 1px solid "
    "{}; "
    "background: {}; color: white; font-size: 14px; font-weight: 700; cursor: pointer; font-family: inherit;";

constexpr const char* kButtonsEnd = "display: flex; justify-content: flex-end; gap: 8px;";

// Changes the bytes A to Z and nothing else: 'Q' is 81, and 81 - 65 + 97 = 113 is 'q'. Bytes of
// multi-byte UTF-8 characters pass through unchanged. Unlike std::tolower it does not depend on
// the locale and is defined for negative char values.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The confirm button does not close the dialog itself; on_unagree_confirm gets the whole state and
// clears unagree_open. The lambda copies group_id because the reference parameter may be gone by
// the time of the click.
veltra::Element unagree_dialog(const GroupInfoState& s, const std::string& group_id) {
  using namespace veltra::html;
  // One closure serves both the overlay's on_close and the Cancel button, so the two ways out
  // cannot drift apart. It captures just the open signal, and set works through that copy.
  const auto close = [open = s.unagree_open] { open.set(false); };
  return components::overlay(
      {.name = "unagree-dialog",
       .look = kUnagreeLook,
       .on_close = close,
       .card_style = fmt::format(kUnagreeCard, kBgPrimary),
       .backdrop_test = "unagree-dialog-backdrop",
       .card_test = "unagree-dialog"},
      {div({style(kUnagreeBadge)}, "\u26A0 Un-agree to the rules"),
       div({style(fmt::format(kUnagreeTitle, kTextPrimary))}, "Un-agree to the rules?"),
       div({style(fmt::format(kUnagreeText, kTextSecondary))},
           "You'll lose access to every channel in this group except the Welcome Lobby until you "
           "agree again. "
           "To re-agree you'll have to read the rules and tick the agree box again."),
       div({style("display: flex; gap: 8px;")},
           div({attr("data-app-test", "unagree-cancel"),
                style(fmt::format(kUnagreeCancel, kBgPrimary, kTextPrimary, kSeparator)), on_click(close)},
               "Cancel"),
           div({attr("data-app-test", "unagree-confirm"), style(kUnagreeConfirm),
                on_click([s, group_id] { on_unagree_confirm(s, group_id); })},
               "Un-agree"))});
}

// Each keystroke goes through disband_text: the input writes the signal, the next render reads it
// back as the input's value and decides anew whether the button is enabled.
veltra::Element disband_dialog(const GroupInfoChat& c, const GroupInfoState& s, const std::string& group_id) {
  using namespace veltra::html;
  const std::string typed = s.disband_text.read();
  // Drives the look and the disabled attribute of this render. The click does not reuse it but
  // checks the text again.
  const bool matches = disband_sentence_matches(typed);
  // Goes through on_disband_cancel rather than just clearing the flag, since the typed sentence
  // has to go as well.
  const auto cancel = [s] { on_disband_cancel(s); };
  const std::string confirm_style =
      matches ? fmt::format(kDisbandConfirm, "#FF3B30", "#FF3B30", "pointer", "1")
              : fmt::format(kDisbandConfirm, kInputBg, kSeparator, "not-allowed", "0.6");
  return components::overlay(
      {.name = "disband-dialog",
       .look = kDisbandLook,
       .on_close = cancel,
       .card_style = fmt::format(kDisbandCard, kBgPrimary, kTextPrimary, kSeparator),
       .backdrop_test = "disband-dialog-backdrop",
       .card_test = "disband-dialog"},
      {div({style(kDisbandTitle)}, "Disband group?"),
       div({style(fmt::format(kDisbandWarning, kTextPrimary))},
           "This permanently disbands the group for EVERYONE and erases its messages and media. This "
           "cannot be "
           "undone."),
       div({style(fmt::format(kDisbandInstruction, kTextSecondary))},
           "Please type the sentence below to proceed:"),
       div({style(fmt::format(kDisbandSentenceBox, kBgSecondary, kSeparator, kTextPrimary))},
           std::string(kDisbandSentence)),
       input({attr("data-app-test", "disband-input"), type("text"),
              placeholder("Type the sentence above to confirm"), value(typed),
              style(fmt::format(kDisbandInput, kTextPrimary, kBgSecondary, kSeparator)),
              on_input([text = s.disband_text](veltra::FormData& e) { text.set(e.value); })}),
       div({style(kButtonsEnd)},
           button(
               {attr("data-app-test", "disband-cancel"), type("button"),
                style(fmt::format(kDisbandCancel, kBgSecondary, kSeparator, kTextPrimary)), on_click(cancel)},
               "Cancel"),
           button({attr("data-app-test", "disband-confirm"), type("button"), disabled(!matches),
                   style(confirm_style), on_click([c, s, group_id] {
                     // Compares the text as it stands at the click, not as it stood when the
                     // button was drawn. The handler goes by this flag and sends nothing when it
                     // is false.
                     on_disband_confirm(c, s, group_id, disband_sentence_matches(s.disband_text.peek()));
                   })},
                  "Disband"))});
}

// The text lives in nickname_text while the dialog is open, and open_nickname_dialog fills it
// beforehand. The literal maxlength of 80 has to follow kNicknameMax if that changes. The browser
// counts UTF-16 units for it, so an emoji that takes two units uses up two of the 80.
veltra::Element nickname_dialog(const GroupInfoState& s, const std::string& group_id) {
  using namespace veltra::html;
  // Leaves nickname_text as it is. An abandoned edit does not come back, because
  // open_nickname_dialog overwrites the text at the next opening.
  const auto close = [open = s.nickname_dialog_open] { open.set(false); };
  return components::overlay(
      {.name = "nickname-dialog",
       .look = kNicknameLook,
       .on_close = close,
       .card_style = fmt::format(kNicknameCard, kBgPrimary, kSeparator),
       .backdrop_test = "nickname-dialog-backdrop",
       .card_test = "nickname-dialog"},
      {div({style(fmt::format(kNicknameTitle, kTextPrimary))}, "Change name in this group"),
       input({attr("data-app-test", "nickname-input"), type("text"), maxlength("80"),
              value(s.nickname_text.read()),
              style(fmt::format(kNicknameInput, kSeparator, kBgSecondary, kTextPrimary)),
              on_input([s](veltra::FormData& e) { on_nickname_input(s, e.value); })}),
       div({style(fmt::format(kNicknameHint, kTextSecondary))},
           "Only changes how you appear in this group\u2019s chat \u2014 your profile keeps your real "
           "name."),
       div({style("display: flex; gap: 8px; justify-content: flex-end;")},
           button({attr("data-app-test", "nickname-cancel"), type("button"),
                   style(fmt::format(kNicknameCancel, kSeparator, kTextSecondary)), on_click(close)},
                  "Cancel"),
           button({attr("data-app-test", "nickname-save"), type("button"),
                   style(fmt::format(kNicknameSave, "var(--tc-accent)", "var(--tc-accent-fill)")),
                   on_click([s, group_id] {
                     // Takes the text at the moment of the click and hands over the open signal,
                     // because nothing in this dialog closes it on Save.
                     on_nickname_save(group_id, s.nickname_text.peek(), s.nickname_dialog_open);
                   })},
                  "Save"))});
}

}  // namespace

// Only the typed side is lowered, so kDisbandSentence itself must stay in lower case or nothing
// could match it. The sentence is 50 bytes long: "I CONFIRM ..." with a trailing space is trimmed
// to 50 and passes, while a doubled space between two words gives 51 and fails.
bool disband_sentence_matches(std::string_view typed) {
  const std::string_view text = models::trim_white_space(typed);
  // Equal lengths also keep the index below inside both strings. An empty input ends here.
  if (text.size() != kDisbandSentence.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_lower(text[i]) != kDisbandSentence[i]) return false;
  }
  return true;
}

void open_nickname_dialog(const GroupInfoState& s, std::string_view group_id) {
  std::string current;
  // Without a signed-in account there is no member to look up, and the dialog opens with an empty
  // input.
  if (const std::optional<std::string> own = identity::signed_in_account_id()) {
    current = member_names::member_nickname_in_group(group_id, *own).value_or(std::string());
  }
  // The text is set before the flag, so that a dialog drawn because of the flag already finds this
  // group's nickname and not the text of an earlier opening.
  s.nickname_text.set(std::move(current));
  s.nickname_dialog_open.set(true);
}

void on_nickname_input(const GroupInfoState& s, std::string_view text) {
  // Cuts again whatever the input's maxlength let through. The signal outlives the event, so it
  // gets a string of its own and not a view into the event's data.
  s.nickname_text.set(std::string(models::first_chars(text, kNicknameMax)));
}

// Both signals are reset together. If the text stayed, a sentence typed before cancelling would
// still be in the signal and would count as a match at the next render of the dialog.
void on_disband_cancel(const GroupInfoState& s) {
  s.disband_open.set(false);
  s.disband_text.set(std::string());
}

veltra::Element group_dialogs(const GroupInfoChat& c, const GroupInfoState& s, bool in_lobby) {
  using namespace veltra::html;
  // A reference is enough here, as the builders run during this call and their lambdas make
  // copies.
  const std::string& group_id = c.group_key;
  // One slot of the column: nothing while all are shut.
  std::vector<veltra::Element> open;
  // Outside the lobby the dialog is not drawn, but its flag is not cleared here either: if it is
  // still set when the member is back in the lobby, the dialog shows again. The flag is read
  // first, so the read happens whatever in_lobby says.
  if (s.unagree_open.read() && in_lobby) open.push_back(unagree_dialog(s, group_id));
  if (s.disband_open.read()) open.push_back(disband_dialog(c, s, group_id));
  // A chat that is not a group draws no nickname dialog, even with the flag set.
  if (s.nickname_dialog_open.read() && c.is_group) open.push_back(nickname_dialog(s, group_id));
  if (open.empty()) return veltra::empty();
  // A single dialog is returned without a wrapper. The move is needed because returning a vector's
  // element would otherwise copy it.
  if (open.size() == 1) return std::move(open.front());
  // With two or three dialogs open a wrapper is needed to return one element. display: contents
  // gives it no box of its own, so it does not take part in the layout of the slot.
  return div({style("display: contents;")}, std::move(open));
}

}  // namespace tavik::chat_view::group_info
