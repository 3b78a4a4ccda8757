#include "src/ui/login/screen/login_screen.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "client_store/store_map.h"
#include "config/app_config.h"
#include "src/models/ascii_case.h"
#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/pin_gate/overlays/pin_pad.h"
#include "src/ui/app/session/sign_out.h"
#include "src/ui/app/ui_flags/full_screen_page.h"
#include "src/ui/app_background/le_boot_tasks/le_persistence.h"
#include "src/ui/login/login_pin_tasks.h"
#include "src/ui/login/magic_link_flow.h"
#include "src/ui/login/oauth_sign_in.h"
#include "src/ui/login/reviewer_sign_in.h"
#include "src/ui/login/sign_in_landing.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::login {

using namespace veltra::html;
using veltra::Signal;

namespace {

constexpr std::int64_t kLinkLifeMs = 300000;
constexpr std::string_view kVersion = "1.0.37";

struct LegalDoc {
  std::string url;
  std::string title;
  bool operator==(const LegalDoc&) const = default;
};

std::string initial_status() {
  std::string status = identity::load_auth_status();
  if (models::ascii_equal_ignoring_case(status, "signed out.") ||
      models::ascii_equal_ignoring_case(status, "signed out"))
    return "";
  return status;
}

veltra::Element shield_icon() {
  return svg({attr("width", "18"), attr("height", "18"), view_box("0 0 24 24"), fill("none"),
              stroke("currentColor"), stroke_width("1.8"), stroke_linecap("round"), stroke_linejoin("round")},
             path({d("M12 3l7 3v6c0 4.5-3 7.5-7 9-4-1.5-7-4.5-7-9V6l7-3z")}));
}

veltra::Element padlock_icon() {
  return svg({attr("width", "40"), attr("height", "40"), view_box("0 0 24 24"), fill("none"),
              stroke("#4DCA56"), stroke_width("1.8"), stroke_linecap("round"), stroke_linejoin("round")},
             path({d("M7 11V8a5 5 0 0 1 10 0v3")}), path({d("M5 11h14v10H5z")}));
}

}  // namespace

std::int64_t link_remaining_secs(std::int64_t sent_at_ms, std::int64_t clock_ms) {
  if (sent_at_ms <= 0) return 0;
  const std::int64_t left =
      std::max<std::int64_t>(0, kLinkLifeMs - std::max<std::int64_t>(0, clock_ms - sent_at_ms));
  return (left + 999) / 1000;
}

std::string resend_label(std::int64_t remaining_secs) {
  if (remaining_secs < 1) return "Resend link";
  return fmt::format("Resend in {:02}:{:02}", remaining_secs / 60, remaining_secs % 60);
}

veltra::Element LoginScreen(const LoginScreenProps& props) {
  auto waiting = veltra::use_signal(false);
  auto busy = veltra::use_signal(false);
  auto status = veltra::use_signal(initial_status);
  auto error = veltra::use_signal(std::optional<std::string>());
  auto code = veltra::use_signal(std::string());
  auto email = veltra::use_signal(std::string());
  // What the field is told to show: only the trimmed address after a send.
  // Echoing every keystroke back would race the typing and reorder it.
  auto email_field = veltra::use_signal(std::string());
  auto agreed = veltra::use_signal(false);
  auto sent_at_ms = veltra::use_signal(std::int64_t{0});
  auto clock_ms = veltra::use_signal(std::int64_t{0});
  auto reviewer_account = veltra::use_signal(std::optional<std::string>());
  auto reviewer_pin = veltra::use_signal(std::string());
  auto reviewer_busy = veltra::use_signal(false);
  auto reviewer_error = veltra::use_signal(std::optional<std::string>());
  auto legal_doc = veltra::use_signal(std::optional<LegalDoc>());
  auto pin_prompt = veltra::use_signal(false);
  auto pin_entry = veltra::use_signal(std::string());
  auto pin_verifying = veltra::use_signal(false);
  auto pin_error = veltra::use_signal(std::optional<std::string>());
  auto pin_notice = veltra::use_signal(std::optional<std::string>());
  auto pin_reset_busy = veltra::use_signal(false);
  auto handed_off = veltra::use_signal(false);

  const MagicLinkSignals link{waiting, status, error, code, busy};
  const LandingSignals landing{status, handed_off, pin_prompt, pin_entry, pin_error};
  const LoginPinSignals pin{pin_entry, pin_error, pin_verifying, pin_prompt, handed_off, waiting, error};
  const veltra::Callback<> on_signed_in = props.on_signed_in;
  const bool le = props.le_mode;

  ui_flags::FULL_SCREEN_PAGE_ACTIVE.set(true);
  veltra::use_drop([] { ui_flags::FULL_SCREEN_PAGE_ACTIVE.set(false); });

  // Mount: the landing in the page's address.
  veltra::use_hook([landing, on_signed_in] {
    veltra::spawn([landing, on_signed_in]() -> veltra::Task<void> {
      co_await read_sign_in_landing(landing, [on_signed_in] { on_signed_in(); });
    });
    return true;
  });
  // The countdown's clock ticks once a second from the first link request on:
  // before it there is nothing to count, and an idle window stays asleep.
  auto ticking = veltra::use_signal(false);
  veltra::use_effect([sent_at_ms, clock_ms, ticking] {
    if (sent_at_ms.read() <= 0 || ticking.peek()) return;
    ticking.set(true);
    veltra::spawn([sent_at_ms, clock_ms]() -> veltra::Task<void> {
      while (true) {
        if (sent_at_ms.peek() > 0) clock_ms.set(veltra::wall_clock_unix_ms());
        co_await veltra::sleep(1000);
      }
    });
  });

  // A flow started here landed: hand over again, with the same guards.
  const std::int64_t mount_epoch = veltra::use_hook([] { return models::peek_session_epoch(); });
  veltra::use_effect([landing, on_signed_in, mount_epoch] {
    if (models::session_epoch() == mount_epoch) return;
    decide_sign_in_next_step(landing, [on_signed_in] { on_signed_in(); });
  });

  // The sixth keypad digit starts the check.
  veltra::use_effect([pin, on_signed_in] {
    const bool prompt = pin.pin_prompt.read();
    const bool verifying = pin.pin_verifying.read();
    const std::string entry = pin.pin_entry.read();
    if (!prompt || verifying || entry.size() != pin_gate::kPinLength) return;
    pin.pin_verifying.set(true);
    pin.pin_error.set(std::nullopt);
    veltra::spawn_detached(verify_login_pin_task(entry, pin, [on_signed_in] { on_signed_in(); }));
  });

  auto start_flow = [le, link](std::string address) {
    if (le) le_boot_tasks::save_le_login_pending(true);
    veltra::spawn_detached(wait_and_land_magic_link_async(std::move(address), link));
  };
  auto send_link = [agreed, busy, email, email_field, error, status, sent_at_ms, start_flow] {
    if (!agreed.peek() || busy.peek()) return;
    const std::string address = models::trimmed(email.peek());
    if (address.empty() || address.find('@') == std::string::npos) {
      error.set("Please enter a valid email");
      return;
    }
    error.set(std::nullopt);
    email.set(address);
    email_field.set(address);
    busy.set(true);
    status.set("Sending sign-in link...");
    sent_at_ms.set(veltra::wall_clock_unix_ms());
    start_flow(address);
  };
  auto resend = [email, error, status, sent_at_ms, clock_ms, start_flow] {
    if (link_remaining_secs(sent_at_ms.peek(), clock_ms.peek()) >= 1) return;
    const std::string address = models::trimmed(email.peek());
    if (address.empty()) return;
    sent_at_ms.set(veltra::wall_clock_unix_ms());
    clock_ms.set(sent_at_ms.peek());
    error.set(std::nullopt);
    status.set("Sending sign-in link...");
    start_flow(address);
  };
  auto change_email = [busy, waiting, error, code, status] {
    app_client_store::remove_value("app_magic_attempt_id");
    busy.set(false);
    waiting.set(false);
    error.set(std::nullopt);
    code.set("");
    status.set("");
  };
  auto provider = [agreed, status, le](const char* name) {
    return [agreed, status, le, name] {
      if (!agreed.peek()) return;
      if (le) le_boot_tasks::save_le_login_pending(true);
      status.set(start_oauth_sign_in(name));
    };
  };
  auto open_reviewer = [reviewer_account, reviewer_pin, reviewer_error](const char* account) {
    return [reviewer_account, reviewer_pin, reviewer_error, account] {
      reviewer_account.set(std::string(account));
      reviewer_pin.set("");
      reviewer_error.set(std::nullopt);
    };
  };
  auto open_legal = [legal_doc](std::string path, std::string title) {
    return [legal_doc, path, title](veltra::MouseEvent& e) {
      e.stop_propagation();
      e.prevent_default();
      legal_doc.set(LegalDoc{"https://" + config::app_config().login.legal_host + path, title});
    };
  };
  auto sign_out_here = [pin_prompt, pin_entry, pin_error, pin_verifying, handed_off, waiting, status, error] {
    session::sign_out();
    pin_prompt.set(false);
    pin_entry.set("");
    pin_error.set(std::nullopt);
    pin_verifying.set(false);
    handed_off.set(false);
    waiting.set(false);
    status.set("");
    error.set(std::nullopt);
  };
  auto forgot_pin = [pin_reset_busy, pin_notice] {
    if (pin_reset_busy.peek()) return;
    pin_reset_busy.set(true);
    pin_notice.set("Sending a reset link to your email\u2026");
    veltra::spawn_detached(login_pin_reset_link_task(pin_notice, pin_reset_busy));
  };

  const bool is_agreed = agreed.read();
  const bool is_waiting = waiting.read();
  const std::int64_t remaining = link_remaining_secs(sent_at_ms.read(), clock_ms.read());

  // The version badge: each word opens the reviewer dialog for one account.
  veltra::Element badge =
      span({class_("login-version-badge")},
           span({attr("data-reviewer", "test1"), on_click(open_reviewer("test1"))}, "Tavik"), " ",
           span({attr("data-reviewer", "test2"), on_click(open_reviewer("test2"))}, "Chat"), " ",
           span({attr("data-reviewer", "test3"), on_click(open_reviewer("test3"))}, std::string(kVersion)));
  veltra::Element toggle = le ? span({class_("login-le-toggle"), attr("data-app-test", "le-login-back"),
                                      on_click([props] { props.on_le_back(); })},
                                     shield_icon())
                              : span({class_("login-le-toggle"), attr("data-app-test", "login-le-toggle"),
                                      on_click([props] { props.on_open_le_login(); })},
                                     shield_icon());

  veltra::Element reviewer_dialog = veltra::empty();
  if (const auto account = reviewer_account.read()) {
    const bool rbusy = reviewer_busy.read();
    auto close = [reviewer_account, reviewer_busy] {
      if (!reviewer_busy.peek()) reviewer_account.set(std::nullopt);
    };
    auto submit = [agreed, reviewer_pin, reviewer_busy, reviewer_error, reviewer_account,
                   account = *account] {
      if (!agreed.peek() || reviewer_busy.peek()) return;
      if (reviewer_pin.peek().size() != 9) {
        reviewer_error.set("Enter the 9-digit reviewer PIN.");
        return;
      }
      reviewer_busy.set(true);
      reviewer_error.set(std::nullopt);
      veltra::spawn_detached(reviewer_pin_sign_in_task(
          reviewer_pin.peek(), account, ReviewerSignals{reviewer_account, reviewer_error, reviewer_busy}));
    };
    reviewer_dialog = div(
        {id("login-reviewer-dialog"),
         style("position: fixed; inset: 0; z-index: 9000; background: rgba(0,0,0,0.65); padding: 24px; "
               "display: "
               "flex; align-items: center; justify-content: center;"),
         on_click(close)},
        div({style("max-width: 360px; width: 100%; background: #1f1f23; color: #fff; border-radius: 14px; "
                   "padding: "
                   "24px; box-shadow: 0 16px 40px rgba(0,0,0,0.55);"),
             on_click([](veltra::MouseEvent& e) { e.stop_propagation(); }, Propagation::Stop)},
            h2({}, "App reviewer access"),
            p({}, "Sign in as " + *account + "@" + config::app_config().login.reviewer_mail_domain +
                      " using the 9-digit reviewer PIN."),
            div({style("border: 1px solid #3a3a3f; border-radius: 10px; padding: 10px; font-size: 12px;")},
                "This is a developer test account reserved for App Store and Google Play reviewers. By "
                "proceeding "
                "you confirm that you are an authorised reviewer and that you will not use this account or "
                "its "
                "data for any purpose other than review of this submission."),
            input({id("login-reviewer-pin"), type("text"), inputmode("numeric"), attr("pattern", "[0-9]*"),
                   maxlength("9"), autofocus(true), placeholder("9-digit PIN"),
                   style("font-size: 18px; letter-spacing: 4px; text-align: center;"),
                   value(reviewer_pin.read()), disabled(rbusy), on_input([reviewer_pin](veltra::FormData& e) {
                     std::string digits;
                     for (char c : e.value)
                       if (c >= '0' && c <= '9' && digits.size() < 9) digits += c;
                     reviewer_pin.set(digits);
                   })}),
            reviewer_error.read()
                ? div({id("login-reviewer-error"), style("font-size: 13px; color: #ff6b6b;")},
                      *reviewer_error.read())
                : veltra::empty(),
            div({style("display: flex; gap: 8px; margin-top: 12px;")},
                button({id("login-reviewer-cancel"), disabled(rbusy), on_click(close)}, "Cancel"),
                button({id("login-reviewer-submit"), class_("btn-primary"), disabled(rbusy || !is_agreed),
                        on_click(submit)},
                       div({}, rbusy ? "Signing in\u2026" : "Sign in"),
                       !is_agreed && !rbusy
                           ? div({style("font-size: 11px;")}, "Please tick \u201cI agree\u201d first.")
                           : veltra::empty()))));
  }

  veltra::Element viewer = veltra::empty();
  if (const auto doc = legal_doc.read()) {
    viewer = div(
        {id("login-legal-viewer"), style("position: fixed; inset: 0; z-index: 2147483646; background: "
                                         "var(--tc-bg-primary); display: flex; "
                                         "flex-direction: column;")},
        div({style("padding: 14px 16px; padding-top: calc(var(--safe-area-top-effective, "
                   "env(safe-area-inset-top, "
                   "0px)) + 14px); border-bottom: 0.5px solid var(--tc-separator); display: flex; gap: 12px; "
                   "align-items: center;")},
            span({id("login-legal-back"), style("font-size: 22px; cursor: pointer;"),
                  on_click([legal_doc] { legal_doc.set(std::nullopt); })},
                 "\u2190"),
            span({style("font-size: 16px; font-weight: 700;")}, doc->title)),
        iframe({src(doc->url), style("flex: 1; border: none; background: #fff;")}));
  }

  veltra::Element code_block =
      is_waiting
          ? div({id("login-code-block")},
                p({id("login-code"),
                   style(
                       "font-size: 34px; font-weight: 800; letter-spacing: 10px; color: #fff; background: "
                       "#0f0f12; "
                       "border: 1px solid #3a3a3f; border-radius: 12px; font-variant-numeric: tabular-nums; "
                       "text-align: center;")},
                  code.read()),
                div({class_("otp-actions")},
                    button(
                        {id("login-resend"), class_("btn-text"), disabled(remaining >= 1), on_click(resend)},
                        resend_label(remaining)),
                    span({class_("otp-sep")}, "|"),
                    button({id("login-change-email"), class_("btn-text-secondary"), on_click(change_email)},
                           "Change email")),
                p({class_("otp-expiry")}, "Link and code expire in 5 minutes"))
          : button({id("login-send"), class_("btn-primary btn-full"), disabled(!is_agreed || busy.read()),
                    on_click(send_link)},
                   "Send sign-in link");

  veltra::Element overlay = veltra::empty();
  if (pin_prompt.read()) {
    const bool resetting = pin_reset_busy.read();
    overlay = div(
        {id("login-pin-overlay"),
         style("position: fixed; inset: 0; background: var(--tc-bg-secondary); z-index: 9500; display: flex; "
               "flex-direction: column; align-items: center; justify-content: center; padding: 24px;")},
        padlock_icon(),
        div({style("font-size: 18px; font-weight: 700; color: #fff;")}, "Two-step verification"),
        div({style(
                "font-size: 13px; color: var(--tc-text-secondary); max-width: 300px; text-align: center;")},
            "Enter your 6-digit PIN to finish signing in. 3 wrong tries and you'll need to verify your email "
            "again."),
        input(
            {id("login-pin-field"), type("password"), readonly(true), placeholder("6-digit PIN"),
             value(pin_entry.read()),
             style(
                 "max-width: 280px; font-size: 18px; letter-spacing: 6px; background: var(--tc-input-bg);")}),
        veltra::component(pin_gate::PinPad, {.entry = pin_entry}),
        pin_verifying.read()
            ? div({style("font-size: 12px; color: var(--tc-text-secondary);")}, "Checking\u2026")
            : veltra::empty(),
        pin_error.read()
            ? div({id("login-pin-error"), style("font-size: 12px; color: #FF3B30;")}, *pin_error.read())
            : veltra::empty(),
        pin_notice.read()
            ? div({id("login-pin-notice"), style("font-size: 12px; color: var(--tc-text-secondary); "
                                                 "text-align: center; max-width: 300px;")},
                  *pin_notice.read())
            : veltra::empty(),
        button({id("login-pin-forgot"), style(resetting ? "opacity: 0.6; pointer-events: none;" : ""),
                on_click(forgot_pin)},
               resetting ? "Sending\u2026" : "Forgot PIN? Reset by email"),
        span({id("login-pin-sign-out"),
              style("font-size: 13px; color: var(--tc-text-secondary); cursor: pointer;"),
              on_click(sign_out_here)},
             "Sign out / use a different email"));
  }

  const std::string brand = config::app_config().login.tagline + " - Tavik";
  return div(
      {id("screen-sign-in"), class_("login-screen"), style(le ? "background: transparent;" : "")},
      std::move(badge), std::move(toggle), std::move(reviewer_dialog),
      div({class_("login-content")},
          div({class_("login-icon")},
              img({class_("login-icon-img"), src("app_icon.png"), alt("Tavik Chat")})),
          h1({class_("login-brand")}, brand),
          p({class_("login-brand-sub")},
            "Your messages and friends are always synced to Tavik Cloud. Never lose a chat again."),
          p({class_("login-desc")}, "Enter your email for a 6-digit code, or sign in with Google or Apple."),
          label({class_("login-legal-check")},
                input({id("login-agree"), type("checkbox"), checked(is_agreed),
                       on_change([agreed](veltra::FormData& e) { agreed.set(e.value == "true"); })}),
                "I agree to the ",
                span({id("login-terms"),
                      style("color: var(--tc-accent); text-decoration: underline; cursor: pointer;"),
                      on_click(open_legal("/terms/", "Terms of Use"), Propagation::Stop)},
                     "Terms of Use"),
                " and ",
                span({id("login-privacy"),
                      style("color: var(--tc-accent); text-decoration: underline; cursor: pointer;"),
                      on_click(open_legal("/privacy/", "Privacy Policy"), Propagation::Stop)},
                     "Privacy Policy"),
                ". Tavik can store my account, app data, activity, settings, and purchase status for cloud "
                "sync "
                "across Tavik apps."),
          std::move(viewer),
          div({class_("login-social-row")},
              button({id("login-google"), class_("login-social-btn login-google-btn"), disabled(!is_agreed),
                      on_click(provider("google"))},
                     img({class_("login-google-logo"), src("google_g_logo.svg"), alt("")}),
                     span({class_("login-social-label")}, "Sign in with Google")),
              button({id("login-apple"), class_("login-social-btn login-apple-btn"), disabled(!is_agreed),
                      on_click(provider("apple"))},
                     img({class_("login-apple-logo"), src("auth_apple.png"), alt("")}),
                     span({class_("login-social-label")}, "Sign in with Apple"))),
          div({class_("login-divider-text")}, "or"),
          error.read() ? div({id("login-error"), class_("error-box")}, *error.read()) : veltra::empty(),
          !status.read().empty() ? div({id("login-status"), class_("login-status-box")}, status.read())
                                 : veltra::empty(),
          input({id("login-email"), class_("login-auth-input login-email-input"), type("email"),
                 name("email"), inputmode("email"), attr("enterkeyhint", "send"),
                 placeholder("Enter your email"), value(email_field.read()), disabled(is_waiting),
                 on_input([email](veltra::FormData& e) { email.set(e.value); })}),
          std::move(code_block)),
      std::move(overlay));
}

}  // namespace tavik::login
