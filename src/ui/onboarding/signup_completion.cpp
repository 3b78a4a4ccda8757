/*
 * Carries a filled-in onboarding form through to a finished account in one coroutine. With a
 * token, redeem() asks the accounts service and its answer decides whether the flow goes on;
 * without one, the cached account is checked for a user name instead. Both paths then meet in the
 * same steps: local profile, display name and country, phone, time zone, each awaited before the
 * next starts.
 */
#include "src/ui/onboarding/signup_completion.h"

#include <string_view>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/accounts_api/finalize_signup.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/onboarding/country_table/country_for_phone.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/me_sync/account_changes.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/tz_detect/tz_detect.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/main_thread.h"

namespace tavik::onboarding {

namespace {

constexpr const char* kUnreachable = "Could not reach signup service.";

bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

// Needs input.token to be set. No answer and an undecodable one both become a message, so the
// caller shows them the way it shows a refusal.
veltra::Task<accounts_api::FinalizeSignupResult> redeem(const SignupCompletion& input) {
  auto answer = co_await accounts_api::run_accounts_script(accounts_api::build_finalize_signup_script(
      api::accounts_url("/auth/finalize-signup"), *input.token, input.phone, input.handle));
  accounts_api::FinalizeSignupResult result;
  if (!answer) {
    result.message = kUnreachable;
  } else if (auto decoded = accounts_api::decode_finalize_signup_result(*answer)) {
    result = std::move(*decoded);
  } else {
    result.message = "Could not read finalize response.";
  }
  co_return result;
}

void save_local_fields(const SignupCompletion& input) {
  const profile::OwnProfile own = profile::load_own_profile();
  profile::PersistedAccountFields fields;
  fields.set_display_name(input.name);
  fields.set_phone(input.phone);
  // A user name the profile already has wins over the suggested handle; the bio is carried over
  // from the loaded profile.
  fields.set_username(own.username.value_text().value_or(input.handle));
  fields.set_bio(own.bio.value_text().value_or(""));
  profile::save_profile_fields(fields);
}

}  // namespace

veltra::Task<void> complete_signup(SignupCompletion input, CompletionSignals signals,
                                   veltra::Callback<> on_done) {
  veltra::assert_main_thread("complete_signup");
  if (input.token) {
    const accounts_api::FinalizeSignupResult result = co_await redeem(input);
    if (result.ok && result.session) {
      session::store_session(*result.session, "Signed in.");
      accounts_api::dispatch_auth_updated();
    }
    // An ok answer clears the pending sign-up even when it carried no session.
    if (result.ok) {
      login::remove_pending_signup();
    } else if (result.status == "pending_expired") {
      login::remove_pending_signup();
      session::sign_out();
      accounts_api::dispatch_auth_updated();
      on_done();
      co_return;
    } else {
      // The pending sign-up is left in place, so another attempt can use the same token.
      signals.error.set(result.message);
      signals.creating.set(false);
      co_return;
    }
  } else {
    // The handle travels in the sign-up request; a signed-in account gets it
    // only when it has no user name yet.
    const auto me = local_store::load_cached_me();
    // A missing cached account counts as having no user name, and so does a name of white space
    // only.
    if (!me || blank(me->username())) co_await me_sync::set_username(input.handle);
  }

  save_local_fields(input);
  api::AccountFields fields;
  fields.display_name = input.name;
  fields.country = std::string(country_name_for_phone(input.phone, input.picked_row));
  co_await me_sync::update_account_fields(std::move(fields));
  co_await me_sync::change_phone(input.phone);

  // Loaded afresh, because the awaited steps above may have changed the cache.
  const auto me = local_store::load_cached_me();
  if (!me || !me->has_timezone_set_at()) {
    // Tests whether an offset came back, not its value, so an offset of 0 is still sent.
    if (const auto offset = co_await tz_detect::detect_js_timezone_offset())
      co_await me_sync::set_timezone(*offset);
  }
  ui_flags::ONBOARDING_REQUEST.set(false);
  on_done();
}

}  // namespace tavik::onboarding
