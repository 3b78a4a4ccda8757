#include "src/ui/state/session/store_session.h"

#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/store_tasks.h"
#include "client_store/typed_access.h"
#include "src/media/sign_out_wipe.h"
#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/archives/archive_hold.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/sign_out.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace tavik::session {

namespace {

constexpr std::string_view kLastAccountKey = "app_last_account_tavikaccountid";
constexpr std::string_view kAuthStatusKey = "app_auth_status";

bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

std::optional<std::string> previous_account() {
  // Read directly: a signed-out stamp does not hide whose data is on disk.
  if (auto stored = app_client_store::get_value<models::AccountSession>()) {
    std::string id = identity::derived_account_id(*stored);
    if (!blank(id)) return id;
  }
  if (auto last = local_store::get_string_value(kLastAccountKey); last && !blank(*last)) return last;
  return std::nullopt;
}

}  // namespace

void store_session(const models::AccountSession& session, std::string_view status) {
  veltra::assert_main_thread("store_session");
  const std::string account = identity::derived_account_id(session);
  if (const auto previous = previous_account(); previous && !blank(account) && *previous != account) {
    models::count_session_end();
    archives::hold_device_only_archives(*previous);
    forget_me_cache();
    media::sign_out_wipe();
    // As at a sign-out: nothing the previous account's keys held stays in
    // the store's files for the next one.
    if (auto scrubbed = app_client_store::scrub_store(); !scrubbed) {
      veltra::log::logger("session")->warn("the store was not scrubbed at the account switch: {}",
                                           scrubbed.error().message);
    }
  }
  if (!blank(account)) local_store::put_string_value(kLastAccountKey, account);
  app_client_store::remove_value(local_store::kSignedOutAtKey);
  // A session in place ends any browser sign-in still in progress: its
  // callback, arriving later, must not replace this one.
  app_client_store::remove_value(local_store::kOAuthClientStateKey);
  app_client_store::set_value(session);
  local_store::put_string_value(kAuthStatusKey, status);
  models::bump_session_epoch();
  // What a sign-out of this account set aside on this device is listed again.
  if (!blank(account)) archives::restore_held_archives(account);
}

}  // namespace tavik::session
