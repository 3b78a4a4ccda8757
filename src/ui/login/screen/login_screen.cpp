/*
 * Draws the signed-out screen and connects it to its signals. LoginScreen obtains the state,
 * installs the effects and builds the parts; controls call the handlers in login_screen_actions,
 * which write signals that the parts read back. Landings reach the user through the effects: one
 * reads the page's address at mount, another reacts when the session epoch moves, and a third
 * starts the PIN check once the keypad entry is full. The dialog, legal viewer and PIN overlay are
 * each drawn as empty until their signal is set.
 */
#include "src/ui/login/screen/login_screen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "config/app_config.h"
#include "src/models/session_epoch.h"
#include "src/ui/components/web_page_frame/web_page_frame.h"
#include "src/ui/login/screen/login_screen_actions.h"
#include "src/ui/login/screen/login_screen_look.h"
#include "src/ui/login/screen/login_screen_state.h"
#include "src/ui/login/screen/login_screen_styles.h"
#include "src/ui/pin_gate/overlays/pin_pad.h"
#include "src/ui/state/ui_flags/full_screen_page.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::login {

using namespace veltra::html;
using veltra::Element;

namespace {

// Shown as the badge's last word; the account behind that word is fixed separately, so a new
// version changes the text alone.
constexpr std::string_view kVersion = "1.0.37";

Element shield_icon() {
  return svg({attr("width", "18"), attr("height", "18"), view_box("0 0 24 24"), fill("none"),
              stroke("currentColor"), stroke_width("1.8"), stroke_linecap("round"), stroke_linejoin("round")},
             path({d("M12 3l7 3v6c0 4.5-3 7.5-7 9-4-1.5-7-4.5-7-9V6l7-3z")}));
}

Element padlock_icon() {
  return svg({attr("width", "40"), attr("height", "40"), view_box("0 0 24 24"), fill("none"),
              stroke("#4DCA56"), stroke_width("1.8"), stroke_linecap("round"), stroke_linejoin("round")},
             path({d("M7 11V8a5 5 0 0 1 10 0v3")}), path({d("M5 11h14v10H5z")}));
}

// The version badge: each word opens the reviewer dialog for one account.
Element version_badge(const LoginScreenState& s) {
  // The click handler keeps the bare `account` pointer. That holds because the callers pass string
  // literals, which live as long as the program; text from a temporary string would be gone by the
  // time of the click.
  auto word = [s](const char* account, std::string text) {
    return span({attr("data-reviewer", account), on_click([s, account] { open_reviewer(s, account); })},
                std::move(text));
  };
  return span({class_("login-version-badge")}, word("test1", "Tavik"), " ", word("test2", "Chat"), " ",
              word("test3", std::string(kVersion)));
}

// The shield: opens the Law Enforcement sign-in, or goes back from it.
Element le_toggle(const LoginScreenProps& props) {
  // Both forms look alike and differ in handler and test id: in Law Enforcement mode the shield
  // leads back, otherwise it opens that sign-in. The handlers keep their own copy of the props,
  // since they run after this function has returned.
  if (props.le_mode) {
    return span({class_("login-le-toggle"), attr("data-app-test", "le-login-back"),
                 on_click([props] { props.on_le_back(); })},
                shield_icon());
  }
  return span({class_("login-le-toggle"), attr("data-app-test", "login-le-toggle"),
               on_click([props] { props.on_open_le_login(); })},
              shield_icon());
}

// The account signal decides both whether the dialog shows and whom it signs in. Opening sets it,
// while Cancel, the overlay's own close and a finished sign-in empty it.
Element reviewer_dialog(const LoginScreenState& s) {
  const auto account = s.reviewer_account.read();
  if (!account) return veltra::empty();
  const bool busy = s.reviewer_busy.read();
  // The tick is the one on the form beneath the dialog. Without it the submit button is disabled
  // and shows the hint; while busy the hint gives way to "Signing in…", so the two are not shown
  // together.
  const bool agreed = s.agreed.read();
  // Shared by the overlay and Cancel. Cancel is disabled while busy, but the overlay's close is
  // not, so close_reviewer itself has to ignore a close during a running request.
  auto close = [s] { close_reviewer(s); };
  return components::overlay(
      {.name = "login-reviewer",
       .look = kReviewerBackdrop,
       .on_close = close,
       .card_style = std::string(kReviewerCard),
       .backdrop_id = "login-reviewer-dialog"},
      {h2({}, "App reviewer access"),
       p({}, "Sign in as " + *account + "@" + config::app_config().login.reviewer_mail_domain +
                 " using the 9-digit reviewer PIN."),
       div({style(kReviewerNotice)},
           "This is a developer test account reserved for App Store and "
           "Google Play reviewers. By proceeding "
           "you confirm that you are an authorised reviewer and that you "
           "will not use this account or its "
           "data for any purpose other than review of this submission."),
       input({id("login-reviewer-pin"), type("text"), inputmode("numeric"), attr("pattern", "[0-9]*"),
              maxlength("9"), autofocus(true), placeholder("9-digit PIN"), style(kReviewerPin),
              value(s.reviewer_pin.read()), disabled(busy),
              on_input([s](veltra::FormData& e) { type_reviewer_pin(s, e.value); })}),
       s.reviewer_error.read()
           ? div({id("login-reviewer-error"), style(kReviewerError)}, *s.reviewer_error.read())
           : veltra::empty(),
       div({style(kReviewerButtons)},
           button({id("login-reviewer-cancel"), disabled(busy), on_click(close)}, "Cancel"),
           button({id("login-reviewer-submit"), class_("btn-primary"), disabled(busy || !agreed),
                   on_click([s, account = *account] { submit_reviewer(s, account); })},
                  div({}, busy ? "Signing in\u2026" : "Sign in"),
                  !agreed && !busy ? div({style(kReviewerHint)}, "Please tick \u201cI agree\u201d first.")
                                   : veltra::empty()))});
}

// The frame is keyed by its address, so opening another document gives a new frame instead of
// carrying over the load state of the last one.
Element legal_viewer(const LoginScreenState& s) {
  const auto doc = s.legal_doc.read();
  if (!doc) return veltra::empty();
  return div(
      {id("login-legal-viewer"), style(kLegalViewer)},
      div({style(kLegalHeader)},
          span({id("login-legal-back"), style(kLegalBack), on_click([s] { close_legal(s); })}, "\u2190"),
          span({style(kLegalTitle)}, doc->title)),
      // Says why when the page does not load, in place of a blank frame.
      veltra::component(components::WebPageFrame, {.url = doc->url, .title = doc->title},
                        veltra::Key(doc->url)));
}

// The code and its controls while a link waits, else the send button.
Element code_block(const LoginScreenProps& props, const LoginScreenState& s) {
  // `waiting` picks the whole block: before a link waits there is one send button, which needs the
  // tick and no request in progress; afterwards the code and its two controls take its place.
  if (!s.waiting.read()) {
    return button(
        {id("login-send"), class_("btn-primary btn-full"), disabled(!s.agreed.read() || s.busy.read()),
         on_click([s, le = props.le_mode] { send_link(s, le); })},
        "Send sign-in link");
  }
  // Worked out from two signals, so each tick of the clock brings a new value. Resend stays
  // disabled down to 1 second left and opens at 0, the same limit that resend_link checks.
  const std::int64_t remaining = link_remaining_secs(s.sent_at_ms.read(), s.clock_ms.read());
  return div(
      {id("login-code-block")}, p({id("login-code"), style(kCode)}, s.code.read()),
      div({class_("otp-actions")},
          button({id("login-resend"), class_("btn-text"), disabled(remaining >= 1),
                  on_click([s, le = props.le_mode] { resend_link(s, le); })},
                 resend_label(remaining)),
          span({class_("otp-sep")}, "|"),
          button({id("login-change-email"), class_("btn-text-secondary"), on_click([s] { change_email(s); })},
                 "Change email")),
      p({class_("otp-expiry")}, "Link and code expire in 5 minutes"));
}

// The two-step verification over the screen while a landed session needs
// the account's login PIN.
Element pin_overlay(const LoginScreenState& s) {
  // There is no submit button: the field is read-only, the keypad writes `pin_entry`, and the
  // effect on that signal starts the check when the entry reaches its full length.
  if (!s.pin_prompt.read()) return veltra::empty();
  // Changes only the look and the label of the reset button. The button stays clickable, and
  // forgot_login_pin ignores clicks while a reset is being sent.
  const bool resetting = s.pin_reset_busy.read();
  return div({id("login-pin-overlay"), style(kPinOverlay)}, padlock_icon(),
             div({style(kPinTitle)}, "Two-step verification"),
             div({style(kPinLead)},
                 "Enter your 6-digit PIN to finish signing in. 3 "
                 "wrong tries and you'll need to verify your email "
                 "again."),
             input({id("login-pin-field"), type("password"), readonly(true), placeholder("6-digit PIN"),
                    value(s.pin_entry.read()), style(kPinField)}),
             veltra::component(pin_gate::PinPad, {.entry = s.pin_entry}),
             s.pin_verifying.read() ? div({style(kPinChecking)}, "Checking\u2026") : veltra::empty(),
             s.pin_error.read() ? div({id("login-pin-error"), style(kPinError)}, *s.pin_error.read())
                                : veltra::empty(),
             s.pin_notice.read() ? div({id("login-pin-notice"), style(kPinNotice)}, *s.pin_notice.read())
                                 : veltra::empty(),
             button({id("login-pin-forgot"), style(resetting ? kPinForgotBusy : std::string_view()),
                     on_click([s] { forgot_login_pin(s); })},
                    resetting ? "Sending\u2026" : "Forgot PIN? Reset by email"),
             span({id("login-pin-sign-out"), style(kPinSignOut), on_click([s] { sign_out_here(s); })},
                  "Sign out / use a different email"));
}

Element legal_check(const LoginScreenState& s) {
  // The links sit inside the checkbox's label, where a plain click would also toggle the tick.
  // Preventing the default keeps reading the terms from agreeing to them, or from taking the
  // agreement back. Path and title are copied because the handler outlives this call.
  auto open = [s](std::string path, std::string title) {
    return [s, path, title](veltra::MouseEvent& e) {
      e.stop_propagation();
      e.prevent_default();
      open_legal(s, path, title);
    };
  };
  // The whole sentence is the label, so a click on its plain words toggles the box. The change
  // event carries the new state as text, and anything but "true" counts as not agreed.
  return label(
      {class_("login-legal-check")},
      input({id("login-agree"), type("checkbox"), checked(s.agreed.read()),
             on_change([agreed = s.agreed](veltra::FormData& e) { agreed.set(e.value == "true"); })}),
      "I agree to the ",
      span({id("login-terms"), style(kLegalLink),
            on_click(open("/terms/", "Terms of Use"), Propagation::Stop)},
           "Terms of Use"),
      " and ",
      span({id("login-privacy"), style(kLegalLink),
            on_click(open("/privacy/", "Privacy Policy"), Propagation::Stop)},
           "Privacy Policy"),
      ". Tavik can store my account, app data, activity, settings, and "
      "purchase status for cloud sync "
      "across Tavik apps.");
}

Element social_row(const LoginScreenProps& props, const LoginScreenState& s) {
  // The tick is the only condition here, so both buttons stay usable while an e-mail link is being
  // sent or is waiting. start_provider_sign_in checks the tick once more.
  const bool agreed = s.agreed.read();
  return div({class_("login-social-row")},
             button({id("login-google"), class_("login-social-btn login-google-btn"), disabled(!agreed),
                     on_click([s, le = props.le_mode] { start_provider_sign_in(s, le, "google"); })},
                    img({class_("login-google-logo"), src("google_g_logo.svg"), alt("")}),
                    span({class_("login-social-label")}, "Sign in with Google")),
             button({id("login-apple"), class_("login-social-btn login-apple-btn"), disabled(!agreed),
                     on_click([s, le = props.le_mode] { start_provider_sign_in(s, le, "apple"); })},
                    img({class_("login-apple-logo"), src("auth_apple.png"), alt("")}),
                    span({class_("login-social-label")}, "Sign in with Apple")));
}

// The e-mail input shows `email_field` but reports typing to `email`, so keystrokes do not rewrite
// the field's bound value. send_link sets both to the trimmed address: after typing " a@b " and
// sending, the field shows "a@b". The input is locked while a link waits and opens again through
// "Change email".
Element sign_in_form(const LoginScreenProps& props, const LoginScreenState& s) {
  const std::string brand = config::app_config().login.tagline + " - Tavik";
  return div(
      {class_("login-content")},
      div({class_("login-icon")}, img({class_("login-icon-img"), src("app_icon.png"), alt("Tavik Chat")})),
      h1({class_("login-brand")}, brand),
      p({class_("login-brand-sub")},
        "Your messages and friends are always synced to Tavik Cloud. Never "
        "lose a chat again."),
      p({class_("login-desc")},
        "Enter your email for a 6-digit code, or sign "
        "in with Google or Apple."),
      legal_check(s), legal_viewer(s), social_row(props, s), div({class_("login-divider-text")}, "or"),
      s.error.read() ? div({id("login-error"), class_("error-box")}, *s.error.read()) : veltra::empty(),
      !s.status.read().empty() ? div({id("login-status"), class_("login-status-box")}, s.status.read())
                               : veltra::empty(),
      input({id("login-email"), class_("login-auth-input login-email-input"), type("email"), name("email"),
             inputmode("email"), attr("enterkeyhint", "send"), placeholder("Enter your email"),
             value(s.email_field.read()), disabled(s.waiting.read()),
             on_input([s](veltra::FormData& e) { type_email(s, e.value); }),
             on_keydown([s, le = props.le_mode](veltra::KeyboardData& e) {
               // Enter gets past the send button's disabled state, so send_link has to check the
               // tick and `busy` itself.
               if (e.key == "Enter") send_link(s, le);
             })}),
      code_block(props, s));
}

// The screen's effects: the landing at mount, the countdown's clock, the
// hand-over when a flow started here lands, and the PIN check.
void use_login_screen_effects(const LoginScreenState& s, const veltra::Callback<>& on_signed_in,
                              bool hold_stored_session) {
  // Held for as long as the screen is mounted: set on render and put back to false by the drop
  // hook.
  ui_flags::FULL_SCREEN_PAGE_ACTIVE.set(true);
  veltra::use_drop([] { ui_flags::FULL_SCREEN_PAGE_ACTIVE.set(false); });

  // Mount: the landing in the page's address.
  veltra::use_hook([landing = s.landing(), on_signed_in, hold_stored_session] {
    veltra::spawn([landing, on_signed_in, hold_stored_session]() -> veltra::Task<void> {
      // The last argument says whether a session that was already stored may be handed over. With
      // `hold_stored_session` set it is false, and only a sign-in that lands later counts.
      co_await read_sign_in_landing(
          landing, [on_signed_in] { on_signed_in(); }, !hold_stored_session);
    });
    return true;
  });
  // The countdown's clock ticks once a second from the first link request on:
  // before it there is nothing to count, and an idle window stays asleep.
  veltra::use_effect([sent_at_ms = s.sent_at_ms, clock_ms = s.clock_ms, ticking = s.ticking] {
    // `ticking` allows a single loop although each resend changes `sent_at_ms` and runs this
    // effect again. It is peeked rather than read, so setting it below does not bring the effect
    // back.
    if (sent_at_ms.read() <= 0 || ticking.peek()) return;
    ticking.set(true);
    veltra::spawn([sent_at_ms, clock_ms]() -> veltra::Task<void> {
      while (true) {
        // The first pass sets the clock at once and the sleep comes after, so the countdown does
        // not begin with a stale second.
        if (sent_at_ms.peek() > 0) clock_ms.set(veltra::wall_clock_unix_ms());
        co_await veltra::sleep(1000);
      }
    });
  });

  // A flow started here landed: hand over again, with the same guards.
  const std::int64_t mount_epoch = veltra::use_hook([] { return models::peek_session_epoch(); });
  veltra::use_effect([landing = s.landing(), on_signed_in, mount_epoch] {
    // The first run sees the mount's own epoch and stops. Reading the epoch here is what brings
    // the effect back: mounted at 4, it goes on once a landing such as store_pending_signup has
    // moved the value to 5. Those writers store their record before moving the epoch, so the
    // decision finds it.
    if (models::session_epoch() == mount_epoch) return;
    decide_sign_in_next_step(landing, [on_signed_in] { on_signed_in(); });
  });

  // The sixth keypad digit starts the check.
  veltra::use_effect([pin = s.pin(), on_signed_in] {
    // All three signals are read before any test. Testing them one by one could return early and
    // leave a later signal unread, and a change to that signal would then not run the effect.
    const bool prompt = pin.pin_prompt.read();
    const bool verifying = pin.pin_verifying.read();
    const std::string entry = pin.pin_entry.read();
    // A shorter entry waits for more digits. Once `pin_verifying` falls back to false with the
    // prompt still up, a full entry would start another check, so the entry has to be cleared or
    // changed before that.
    if (!prompt || verifying || entry.size() != pin_gate::kPinLength) return;
    // Set before the task starts, because this write runs the effect again and that run must stop
    // at the test above. The task gets its own copy of the entry, so later key presses do not
    // alter what is checked.
    pin.pin_verifying.set(true);
    pin.pin_error.set(std::nullopt);
    veltra::spawn_detached(verify_login_pin_task(entry, pin, [on_signed_in] { on_signed_in(); }));
  });
}

}  // namespace

// The state and effect hooks run on every render in the same order and before any branching, as
// hooks need. The PIN overlay comes last among the children, after the form it covers.
Element LoginScreen(const LoginScreenProps& props) {
  const LoginScreenState s = use_login_screen_state();
  use_login_screen_effects(s, props.on_signed_in, props.hold_stored_session);
  return div(
      {id("screen-sign-in"), class_("login-screen"), style(props.le_mode ? kLeRoot : std::string_view())},
      version_badge(s), le_toggle(props), reviewer_dialog(s), sign_in_form(props, s), pin_overlay(s));
}

}  // namespace tavik::login
