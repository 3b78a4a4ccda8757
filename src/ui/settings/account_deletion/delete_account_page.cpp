/*
 * Renders the deletion state and hands each click or keystroke back to the handlers of
 * account_deletion.h, keeping no state of its own. delete_account_page picks notice or form by
 * deletion_pending, puts the message line beneath and adds the dialog while delete_modal_open is
 * set. The handlers write the signals and the next render shows the result. The disabled
 * attributes mirror checks that the handlers make themselves, so a click that gets through anyway
 * still does nothing.
 */
#include "src/ui/settings/account_deletion/delete_account_page.h"
#include "src/ui/components/overlay.h"

#include <string>
#include <vector>

#include "veltra/vdom/html.h"

namespace tavik::account_deletion {

namespace {

// The page test reads this z-index back from the rendered dialog, so the two must change together.
constexpr components::OverlayLook kDeletionLook{
    .z_index = 10002, .backdrop = "rgba(0,0,0,0.6)", .padding = "24px"};

using veltra::Element;

constexpr const char* kTitle = "font-size: 15px; font-weight: 700; color: var(--tc-text-primary);";
constexpr const char* kBody = "font-size: 13px; line-height: 1.5; color: var(--tc-text-secondary);";
// Holds no cursor, because form and dialog append one that depends on their state. The string ends
// in a semicolon and the appended parts start with a space, so the joined style stays valid.
// kPlainButton carries its cursor itself and is used as it is.
constexpr const char* kDarkButton =
    "appearance: none; -webkit-appearance: none; height: 44px; border-radius: 12px; border: 1px solid "
    "#4E5058; background: #3F4147; color: #DBDEE1; font-size: 15px; font-weight: 700;";
constexpr const char* kPlainButton =
    "appearance: none; -webkit-appearance: none; height: 44px; border-radius: 12px; border: 1px solid "
    "var(--tc-separator); background: transparent; color: var(--tc-text-primary); font-size: 15px; "
    "font-weight: 700; cursor: pointer;";

// The days text lands in the middle of a sentence, as in "permanent deletion in 14 days. Sign in",
// so deletion_days_text has to return a lower-case phrase without a full stop; "shortly" fits the
// same place.
Element notice(const DeletionState& s) {
  using namespace veltra::html;
  // Disables the button and changes its label from the click until the answer; a failed cancel
  // lowers the flag and the button can be pressed again.
  const bool cancelling = s.deletion_cancelling.read();
  return div(
      {attr("data-app-test", "deletion-notice"), style("display: flex; flex-direction: column; gap: 12px;")},
      div({style(kTitle)}, "Account deletion scheduled"),
      div({attr("data-app-test", "deletion-notice-text"), style(kBody)},
          "Your account and chat data are scheduled for permanent deletion " +
              s.deletion_days_text_value.read() +
              ". Sign in any time before then to cancel \u2014 nothing is removed until the cooldown "
              "ends."),
      button({attr("data-app-test", "deletion-cancel"), type("button"), disabled(cancelling),
              style(kPlainButton), on_click([s] { on_cancel_deletion_click(s); })},
             cancelling ? "Cancelling\u2026" : "Cancel deletion"));
}

// The input is driven by the signal: each keystroke is written to delete_confirm_text and the
// field's value is read back from it. Clearing the signal after a successful schedule therefore
// empties the field too.
Element form(const DeletionState& s) {
  using namespace veltra::html;
  // Worked out anew on each render, so the button follows the typing: "confir" leaves it disabled,
  // "confirm" enables it, and one more letter disables it again.
  const bool matches = confirm_text_matches(s.delete_confirm_text.read());
  // Changes the label alone. The button stays enabled if the text matches, and
  // on_delete_account_click is what turns the click away while a request is in flight.
  const bool scheduling = s.deletion_scheduling.read();
  std::string delete_style = kDarkButton;
  delete_style += matches ? " cursor: pointer; opacity: 1;" : " cursor: not-allowed; opacity: 0.55;";
  return div(
      {attr("data-app-test", "deletion-form"), style("display: flex; flex-direction: column; gap: 12px;")},
      div({style(kTitle)}, "Delete account"),
      div({style(kBody)},
          "This permanently deletes your Tavik Chat account \u2014 profile, self-notes, saved messages, "
          "reactions, lootboxes, gold, owned brainrots and synced contacts. Messages you've sent stay in "
          "other "
          "people's chats but show as \"Deleted User\". There's a 14-day cooldown: sign in any time within "
          "14 "
          "days to cancel. After that it can't be undone."),
      div({style("font-size: 12px; color: var(--tc-text-secondary);")}, "Type ",
          span({style("color: var(--tc-text-primary); font-weight: 700;")}, "confirm"),
          " to enable account deletion."),
      input({attr("data-app-test", "deletion-confirm-input"), type("text"), placeholder("confirm"),
             value(s.delete_confirm_text.read()),
             style("width: 100%; box-sizing: border-box; height: 40px; padding: 0 12px; border-radius: 10px; "
                   "background: var(--tc-bg-secondary); color: var(--tc-text-primary); font-size: 15px; "
                   "border: 1px solid var(--tc-separator); outline: none;"),
             on_input([s](veltra::FormEvent& e) { on_delete_confirm_input(s, e.value); })}),
      button({attr("data-app-test", "deletion-delete"), type("button"), disabled(!matches),
              style(delete_style), on_click([s] { on_delete_account_click(s); })},
             scheduling ? "Scheduling\u2026" : "Delete account"));
}

// The overlay's on_close and the "Keep my account" button share one handler, which refuses to
// close while scheduling. That is why the keep button needs no disabled state of its own.
Element dialog(const DeletionState& s) {
  using namespace veltra::html;
  const bool scheduling = s.deletion_scheduling.read();
  std::string confirm_style = kDarkButton;
  confirm_style += scheduling ? " cursor: default;" : " cursor: pointer;";
  return components::overlay(
      {.name = "deletion-dialog",
       .look = kDeletionLook,
       .on_close = [s] { on_keep_account_click(s); },
       .card_style = std::string(
           "max-width: 340px; width: 100%; background: var(--tc-bg-primary); border-radius: 16px; "
           "padding: 20px; display: flex; flex-direction: column; gap: 14px; border: 1px solid "
           "var(--tc-separator);"),
       .backdrop_test = "deletion-dialog"},
      {div({style("font-size: 16px; font-weight: 700; color: var(--tc-text-primary);")},
           "Delete your account?"),
       div({style("font-size: 13.5px; line-height: 1.5; color: var(--tc-text-secondary);")},
           "Are you sure you want to schedule the permanent deletion of your account?"),
       button({attr("data-app-test", "deletion-dialog-confirm"), type("button"), disabled(scheduling),
               style(confirm_style), on_click([s] { on_confirm_delete_click(s); })},
              scheduling ? "Scheduling\u2026" : "Yes, delete my account"),
       button({attr("data-app-test", "deletion-dialog-keep"), type("button"), style(kPlainButton),
               on_click([s] { on_keep_account_click(s); })},
              "Keep my account")});
}

}  // namespace

// deletion_pending and delete_modal_open are read independently, so a deletion becoming pending
// does not by itself hide the dialog; the confirm task closes it on both outcomes. The message
// belongs to neither view: after a failed cancel it stands under the notice, after a successful
// one under the form.
Element delete_account_page(const DeletionState& s) {
  using namespace veltra::html;
  const std::string& message = s.deletion_message.read();
  return div({style("background: var(--tc-bg-primary); border-radius: 12px; padding: 16px;")},
             s.deletion_pending.read() ? notice(s) : form(s),
             message.empty() ? veltra::empty()
                             : div({attr("data-app-test", "deletion-message"),
                                    style("margin-top: 12px; font-size: 12.5px; line-height: 1.4; "
                                          "color: var(--tc-text-secondary);")},
                                   message),
             s.delete_modal_open.read() ? dialog(s) : veltra::empty());
}

}  // namespace tavik::account_deletion
