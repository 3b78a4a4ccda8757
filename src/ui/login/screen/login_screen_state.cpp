/*
 * Creates the sign-in screen's signals with their first values: nothing typed, nothing running, no
 * dialog open, and the status taken from the store.
 */
#include "src/ui/login/screen/login_screen_state.h"

#include "src/ui/login/screen/login_screen_look.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/vdom/hooks.h"

namespace tavik::login {

LoginScreenState use_login_screen_state() {
  using veltra::use_signal;
  // Designated initialisers must follow the members' order of declaration, and braces evaluate
  // left to right, so the hooks run in one fixed order. The stored status passes through
  // shown_auth_status first, so "Signed out." starts as an empty line. A send time of 0 means no
  // link yet, for which link_remaining_secs gives 0.
  return LoginScreenState{
      .waiting = use_signal(false),
      .busy = use_signal(false),
      .status = use_signal([] { return shown_auth_status(identity::load_auth_status()); }),
      .error = use_signal(std::optional<std::string>()),
      .code = use_signal(std::string()),
      .email = use_signal(std::string()),
      .email_field = use_signal(std::string()),
      .agreed = use_signal(false),
      .sent_at_ms = use_signal(std::int64_t{0}),
      .clock_ms = use_signal(std::int64_t{0}),
      .ticking = use_signal(false),
      .reviewer_account = use_signal(std::optional<std::string>()),
      .reviewer_pin = use_signal(std::string()),
      .reviewer_busy = use_signal(false),
      .reviewer_error = use_signal(std::optional<std::string>()),
      .legal_doc = use_signal(std::optional<LegalDoc>()),
      .pin_prompt = use_signal(false),
      .pin_entry = use_signal(std::string()),
      .pin_verifying = use_signal(false),
      .pin_error = use_signal(std::optional<std::string>()),
      .pin_notice = use_signal(std::optional<std::string>()),
      .pin_reset_busy = use_signal(false),
      .handed_off = use_signal(false),
  };
}

}  // namespace tavik::login
