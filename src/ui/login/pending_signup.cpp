/*
 * Keeps one landed sign-up in the client store under a single key, so a new one replaces the last.
 * Storing clears two sign-in leftovers, writes the record and then moves the session epoch;
 * loading passes on only a record whose token and e-mail both hold text.
 */
#include "src/ui/login/pending_signup.h"

#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::login {

std::optional<store::PendingSignupState> load_pending_signup() {
  auto pending = app_client_store::get_value<store::PendingSignupState>("app_pending_signup");
  // A record with a blank field counts as none, yet stays stored until it is erased or
  // overwritten.
  if (!pending || models::trim_white_space(pending->token()).empty() ||
      models::trim_white_space(pending->email()).empty())
    return std::nullopt;
  return pending;
}

void remove_pending_signup() { app_client_store::remove_value("app_pending_signup"); }

void store_pending_signup(std::string_view token, std::string_view email,
                          std::string_view display_name_hint) {
  app_client_store::remove_value("tavikaccountid_signed_out_at");
  // A landed sign-up ends any browser sign-in still in progress.
  app_client_store::remove_value(local_store::kOAuthClientStateKey);
  store::PendingSignupState state;
  state.set_token(std::string(token));
  state.set_email(std::string(email));
  state.set_display_name_hint(std::string(display_name_hint));
  app_client_store::set_value("app_pending_signup", state);
  // Comes last, so code that reacts to the epoch already finds the record written.
  models::bump_session_epoch();
}

}  // namespace tavik::login
