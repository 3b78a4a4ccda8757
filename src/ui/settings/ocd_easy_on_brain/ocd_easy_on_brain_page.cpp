/*
 * Draws the page from the signals in OcdPageState and the shared PIN hash: one PIN card chosen by
 * how far the user has got, then the gate rows. Button clicks go to the action functions, which
 * get a copy of the state, while the keypad gets the signal of the field it fills. The render code
 * itself sets just two things, the active new-PIN field and the typed reset address. The six-digit
 * checks and the cooldown countdown are not done here: they run in the page effects, which the
 * host must start with the same state.
 */
#include "src/ui/settings/ocd_easy_on_brain/ocd_easy_on_brain_page.h"

#include <functional>
#include <string>
#include <vector>

#include "src/ui/pin_gate/overlays/pin_pad.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_gate_rows.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_page_actions.h"
#include "src/ui/settings/rows/settings_row_toggle.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/vdom/html.h"

namespace tavik::ocd_easy_on_brain {

namespace {

using veltra::Element;

constexpr std::string_view kCard =
    "background: var(--tc-bg-primary); border-radius: 12px; padding: 16px; margin-bottom: 12px;";
constexpr std::string_view kPill =
    "background: var(--tc-accent-fill); color: white; font-weight: 700; font-size: 13px; border-radius: "
    "999px; "
    "border: none; padding: 8px 18px; cursor: pointer;";
constexpr std::string_view kWideButton =
    "width: 100%; margin-top: 10px; padding: 10px; border-radius: 10px; border: 1px solid "
    "var(--tc-separator); "
    "background: var(--tc-bg-secondary); color: var(--tc-text-primary); cursor: pointer;";
// The same button sharing a row with another: it grows instead of taking the
// full width, and the row carries the top margin.
constexpr std::string_view kRowButton =
    "flex: 1; padding: 10px; border-radius: 10px; border: 1px solid var(--tc-separator); "
    "background: var(--tc-bg-secondary); color: var(--tc-text-primary); cursor: pointer;";

// The border is the sole difference between the two styles; it shows which field the keypad is
// filling.
std::string field_style(bool active) {
  return std::string(
             "width: 100%; box-sizing: border-box; margin-top: 8px; padding: 10px; font-size: 16px; "
             "letter-spacing: 4px; text-align: center; border-radius: 10px; background: var(--tc-input-bg); "
             "color: var(--tc-text-primary); border: ") +
         (active ? "1.5px solid var(--tc-accent-fill);" : "1px solid var(--tc-separator);");
}

// The field is read-only, so its text changes through the signal that the card also hands to
// PinPad. Pass the same signal to both, or the digits pressed will not show here. Without
// on_select no click handler is attached.
Element pin_field(const veltra::Signal<std::string>& text, std::string_view placeholder_text, bool active,
                  std::function<void()> on_select = {}) {
  using namespace veltra::html;
  return input({type("password"), readonly(true), placeholder(std::string(placeholder_text)),
                value(text.read()), style(field_style(active)),
                on_select ? on_click(std::move(on_select)) : Attr::nothing()});
}

// Shared by the current-PIN and new-PIN cards, which both report through pin_error. No error draws
// nothing, so the id is absent from the page then.
Element error_line(const OcdPageState& s) {
  using namespace veltra::html;
  const auto& error = s.pin_error.read();
  if (!error) return veltra::empty();
  return div({id("ocd-pin-error"), style("margin-top: 8px; font-size: 12px; color: #FF3B30;")}, *error);
}

// pin_set changes the wording alone; the button opens the same dialog either way, and the page
// function decides which step comes first.
Element intro_card(const OcdPageState& s, bool pin_set) {
  using namespace veltra::html;
  return div(
      {style(kCard)},
      div({style("font-size: 16px; font-weight: 700;")}, pin_set ? "Change 6-digit PIN" : "Set 6-digit PIN"),
      div({style("font-size: 13px; color: var(--tc-text-secondary); margin: 6px 0 12px; line-height: 1.4;")},
          pin_set ? "Type your current PIN, then pick a new one (the new PIN can be the same as the old "
                    "one). Forgot "
                    "it? Reset by email. Your gate toggles below stay configured."
                  : "Pick a 6-digit PIN before turning any gate on below. You can change the PIN anytime "
                    "\u2014 type "
                    "the old one first, or reset by email if you forget it."),
      button({id("ocd-pin-open"), type("button"), style(kPill), on_click([s] { open_pin_dialog(s); })},
             pin_set ? "Change" : "Set"));
}

// Draws the link while the box is closed and the confirmation box once it is open. The cooldown is
// in seconds: 300 gives "Reset again in 5:00", and at 0 the link offers the reset again.
Element reset_link_or_box(const OcdPageState& s) {
  using namespace veltra::html;
  const std::int64_t cooldown = s.pin_reset_cooldown.read();
  const bool sending = s.pin_reset_sending.read();
  if (!s.pin_reset_open.read()) {
    std::string link_style =
        "display: block; margin: 12px auto 0; font-size: 13px; font-weight: 600; padding: 8px 14px; "
        "border-radius: 999px; background: none; border: 1px solid var(--tc-separator); color: "
        "var(--tc-text-primary); cursor: pointer;";
    // The link stays visible while a request runs or the cooldown counts, but is dimmed and takes
    // no pointer events.
    if (sending || cooldown >= 1) link_style += " opacity: 0.6; pointer-events: none;";
    return button(
        {id("ocd-reset-link"), type("button"), style(link_style), on_click([s] { open_reset_box(s); })},
        cooldown > 0 ? "Reset again in " + format_cooldown(cooldown) : "Forgot PIN? Reset by email");
  }
  const bool matches = emails_match(s.pin_reset_email.read(), identity::session_email());
  // All three conditions feed both the disabled attribute and the colours, so the button never
  // looks ready while it is disabled. The label further down follows sending and matches alone.
  const bool active = matches && !sending && cooldown == 0;
  const std::string send_style =
      std::string("flex: 1; padding: 10px; border-radius: 10px; border: none; color: white; ") +
      (active ? "background: #FF3B30; cursor: pointer; opacity: 1;"
              : "background: var(--tc-separator); cursor: not-allowed; opacity: 0.5;");
  return div(
      {id("ocd-reset-box"),
       style("margin-top: 12px; padding: 12px; border: 1px solid var(--tc-separator); border-radius: 10px;")},
      div({style("font-size: 12px; color: var(--tc-text-secondary); line-height: 1.4;")},
          "Type your current account email to confirm. The reset link is sent only when it matches \u2014 "
          "this "
          "prevents an accidental reset."),
      input({id("ocd-reset-email"), type("email"), autocomplete("off"), attr("autocapitalize", "off"),
             placeholder("you@example.com"), value(s.pin_reset_email.read()),
             style("width: 100%; box-sizing: border-box; margin-top: 8px; padding: 8px; border-radius: 8px; "
                   "border: "
                   "1px solid var(--tc-separator); background: var(--tc-input-bg); color: "
                   "var(--tc-text-primary);"),
             on_input([s](veltra::FormEvent& e) { s.pin_reset_email.set(e.value); })}),
      div({style("display: flex; gap: 8px; margin-top: 10px;")},
          button({id("ocd-reset-send"), type("button"), disabled(!active), style(send_style),
                  on_click([s] { send_reset_link(s); })},
                 sending ? "Sending\u2026" : (matches ? "Send reset link" : "Enter your email to send")),
          button({type("button"), style(kRowButton), on_click([s] { cancel_reset_box(s); })}, "Cancel")));
}

// There is no confirm button: the sixth digit triggers the check in the page effects, which either
// opens the new-PIN step or empties the field and sets the error. The notice is drawn outside the
// reset box, so the answer to a reset request stays readable after the box closes.
Element current_pin_card(const OcdPageState& s) {
  using namespace veltra::html;
  const auto& message = s.pin_notice.read();
  return div(
      {style(kCard)}, div({style("font-size: 14px; font-weight: 700;")}, "Enter your current PIN"),
      pin_field(s.pin_current_text, "Current PIN", true),
      veltra::component(pin_gate::PinPad, {.entry = s.pin_current_text}), error_line(s),
      message ? div({id("ocd-reset-message"), style("margin-top: 10px; font-size: 12px; line-height: 1.45; "
                                                    "color: var(--tc-text-secondary);")},
                    *message)
              : veltra::empty(),
      reset_link_or_box(s),
      button({type("button"), style(kWideButton), on_click([s] { cancel_current_pin(s); })}, "Cancel"));
}

// One keypad serves both fields. pin_confirm_active picks the signal it fills and the field that
// is highlighted, and a click on a field sets that flag. With "123" in the first field, a click on
// the second sends the next digits there and leaves "123" as it was.
Element new_pin_card(const OcdPageState& s, bool pin_set) {
  using namespace veltra::html;
  const bool on_confirm = s.pin_confirm_active.read();
  return div(
      {style(kCard)},
      div({style("font-size: 14px; font-weight: 700;")}, pin_set ? "Set your new PIN" : "Set a 6-digit PIN"),
      pin_field(s.pin_new_text, "6-digit PIN", !on_confirm, [s] { s.pin_confirm_active.set(false); }),
      pin_field(s.pin_confirm_text, "Confirm PIN", on_confirm, [s] { s.pin_confirm_active.set(true); }),
      veltra::component(pin_gate::PinPad, {.entry = on_confirm ? s.pin_confirm_text : s.pin_new_text}),
      error_line(s),
      div({style("display: flex; gap: 8px; margin-top: 12px;")},
          button({type("button"), style(kRowButton), on_click([s] { cancel_new_pin(s); })}, "Cancel"),
          button({id("ocd-pin-save"), type("button"),
                  style("flex: 1; padding: 10px; border-radius: 10px; border: none; background: "
                        "var(--tc-accent-fill); color: white; font-weight: 700; cursor: pointer;"),
                  on_click([s] { save_pin(s); })},
                 pin_set ? "Save new PIN" : "Save PIN")));
}

// Builds one switch per entry of kOcdGateRows, in table order, and puts the notice before them
// when there is no PIN.
Element gate_rows(bool pin_set) {
  using namespace veltra::html;
  std::vector<Element> rows;
  if (!pin_set) {
    rows.push_back(
        div({id("ocd-no-pin-notice"),
             style("font-size: 12px; color: var(--tc-text-secondary); background: var(--tc-input-bg); "
                   "padding: 12px 16px; border-bottom: 1px solid var(--tc-separator);")},
            "Set a PIN above first \u2014 each gate below needs the PIN to be the lock at the action "
            "site."));
  }
  for (std::size_t i = 0; i < kOcdGateRows.size(); ++i) {
    const OcdGateRow& row = kOcdGateRows[i];
    // The key of a row must name a gate in OCD_GATE_SIGNALS, because the pointer is used at once.
    // When adding a row to the table, add its gate too.
    const auto* gate = pin_gate::OCD_GATE_SIGNALS.by_key(row.key);
    std::function<void(bool)> on_change;
    // The login PIN is also kept on the server, so this one switch needs a handler that reports
    // the change. The other rows pass an empty function and get by with their gate signal.
    if (row.key == std::string_view("login_pin")) on_change = login_pin_switched;
    rows.push_back(settings::settings_row_toggle({.gate = gate->signal(),
                                                  .title = std::string(row.title),
                                                  .subtitle = std::string(row.subtitle),
                                                  .action = std::string(row.key),
                                                  .pin_set = pin_set,
                                                  .is_last = i + 1 == kOcdGateRows.size(),
                                                  .on_change = std::move(on_change)}));
  }
  return div(
      {style(
          "background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden; margin-bottom: 12px;")},
      std::move(rows));
}

}  // namespace

// The order of the branches is the order of the steps. A closed dialog shows the intro. An open
// one asks for the current PIN if there is a PIN and it has not been verified yet. Otherwise the
// new-PIN card comes up, so a user without a PIN goes straight there.
Element ocd_easy_on_brain_page(const OcdPageState& s) {
  using namespace veltra::html;
  const bool pin_set = pin_gate::OCD_PIN_HASH.read().has_value();
  Element card = veltra::empty();
  if (!s.pin_change_open.read()) {
    card = intro_card(s, pin_set);
  } else if (pin_set && !s.pin_current_verified.read()) {
    card = current_pin_card(s);
  } else {
    card = new_pin_card(s, pin_set);
  }
  return div({id("ocd-easy-on-brain")}, std::move(card), gate_rows(pin_set));
}

}  // namespace tavik::ocd_easy_on_brain
