/*
 * Ends the session on this device in a fixed order and wipes what belonged to the account. The
 * steps that need the session, the hook and the archive hold, run before it is removed. The epoch
 * is raised once the session is gone and the sign-out is stamped, so code that re-runs on it reads
 * a signed-out state. The wipe and the store scrub come last.
 */
#include "src/ui/state/session/sign_out.h"

#include <string>
#include <string_view>
#include <utility>

#include "client_store/store_map.h"
#include "client_store/store_tasks.h"
#include "src/media/sign_out_wipe.h"
#include "src/models/session_epoch.h"
#include "src/ui/archives/archive_hold.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/login_pin_check.h"
#include "veltra/hook_registry.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace tavik::session {

namespace {

// Session keys beside the session itself; none begins with "app.", so the
// wipe below leaves them to the steps before it.
constexpr std::string_view kPendingSignupKey = "app_pending_signup";
constexpr std::string_view kAuthStatusKey = "app_auth_status";
constexpr std::string_view kSignedOutStatus = "Signed out.";

// Has no dot at the end, so longer variants match too, such as
// "app.profile.fields2.tavikaccountid5".
constexpr std::string_view kProfileFieldsPrefix = "app.profile.fields";

SignOutHooks& installed_sign_out_hooks() {
  static SignOutHooks hooks;
  return hooks;
}

}  // namespace

void install_sign_out_hooks(SignOutHooks hooks) { installed_sign_out_hooks() = std::move(hooks); }

VELTRA_REGISTER_HOOKS(SignOutHooks, &installed_sign_out_hooks(), before_sign_out);

void forget_me_cache() {
  app_client_store::remove_value(local_store::kMeCacheKey);
  for (const std::string& key : app_client_store::keys_with_prefix(kProfileFieldsPrefix)) {
    app_client_store::remove_value(key);
  }
}

void before_session_ends() {
  // Calling an empty std::function throws, so the hook is tested first.
  if (installed_sign_out_hooks().before_sign_out) installed_sign_out_hooks().before_sign_out();
}

void sign_out(DeviceOnlyArchives archives) {
  veltra::assert_main_thread("sign_out");
  before_session_ends();
  if (archives == DeviceOnlyArchives::Hold) {
    // The account id can be read only while the session stands, so the hold has to come before the
    // removal below.
    if (const auto account = identity::signed_in_account_id()) archives::hold_device_only_archives(*account);
  }
  app_client_store::remove_value(local_store::kAccountSessionKey);
  app_client_store::remove_value(kPendingSignupKey);
  clear_login_pin_passed();
  local_store::put_string_value(local_store::kSignedOutAtKey, identity::now_ms_text());
  local_store::put_string_value(kAuthStatusKey, kSignedOutStatus);
  models::count_session_end();
  models::bump_session_epoch();
  forget_me_cache();
  media::sign_out_wipe();
  // The removed keys' values must not stay in the database's free pages or
  // its WAL for whoever uses this device next.
  if (auto scrubbed = app_client_store::scrub_store(); !scrubbed) {
    // A failed scrub is logged and no more: the session is already gone, and the function has no
    // result to report it with.
    veltra::log::logger("session")->warn("the store was not scrubbed after sign-out: {}",
                                         scrubbed.error().message);
  }
}

}  // namespace tavik::session
