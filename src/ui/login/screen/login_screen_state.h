#pragma once
// The sign-in screen's state: one struct of signals, made once per mount by
// use_login_screen_state(). The flows it starts write some of them (see
// MagicLinkSignals, LandingSignals, LoginPinSignals); the render reads them
// all. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/login/login_pin_tasks.h"
#include "src/ui/login/magic_link_flow.h"
#include "src/ui/login/sign_in_landing.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {

// A legal page shown in the viewer.
struct LegalDoc {
  std::string url;
  std::string title;
  bool operator==(const LegalDoc&) const = default;
};

struct LoginScreenState {
  // The e-mail link.
  veltra::Signal<bool> waiting;  // a code shows; the flow polls
  veltra::Signal<bool> busy;     // a send is under way
  veltra::Signal<std::string> status;
  veltra::Signal<std::optional<std::string>> error;
  veltra::Signal<std::string> code;
  veltra::Signal<std::string> email;  // as typed
  // What the field is told to show: only the trimmed address after a send.
  // Echoing every keystroke back would race the typing and reorder it.
  veltra::Signal<std::string> email_field;
  veltra::Signal<bool> agreed;
  veltra::Signal<std::int64_t> sent_at_ms;
  veltra::Signal<std::int64_t> clock_ms;
  veltra::Signal<bool> ticking;
  // The reviewer dialog: open for one account.
  veltra::Signal<std::optional<std::string>> reviewer_account;
  veltra::Signal<std::string> reviewer_pin;
  veltra::Signal<bool> reviewer_busy;
  veltra::Signal<std::optional<std::string>> reviewer_error;
  veltra::Signal<std::optional<LegalDoc>> legal_doc;
  // The two-step PIN overlay.
  veltra::Signal<bool> pin_prompt;
  veltra::Signal<std::string> pin_entry;
  veltra::Signal<bool> pin_verifying;
  veltra::Signal<std::optional<std::string>> pin_error;
  veltra::Signal<std::optional<std::string>> pin_notice;
  veltra::Signal<bool> pin_reset_busy;
  veltra::Signal<bool> handed_off;

  // The views the flows write through.
  MagicLinkSignals link() const { return {waiting, status, error, code, busy}; }
  LandingSignals landing() const { return {status, handed_off, pin_prompt, pin_entry, pin_error}; }
  LoginPinSignals pin() const {
    return {pin_entry, pin_error, pin_verifying, pin_prompt, handed_off, waiting, error};
  }
};

// A hook: the screen's state, the status starting from the stored one.
LoginScreenState use_login_screen_state();

}  // namespace tavik::login
