/*
 * Fetches the own record and spreads it into local state. Fetches made here go through sync_me,
 * which calls apply_me only on success; apply_me stores the record, updates the profile, birthday
 * and time zone, then starts the user-state pull. Follow-up work is spawned for the session rather
 * than awaited, so applying a record never blocks on it.
 */
#include "src/ui/state/me_sync/me_sync.h"

#include <string>

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/chat_messages_api/account/fetch_me.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/me_sync/account_changes.h"
#include "src/ui/state/tz_detect/tz_detect.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::me_sync {

namespace {

// Whether this account's session already tried to load its missing record.
veltra::GlobalState<bool> ME_LOAD_ATTEMPTED;

// Takes " 2000-02-29 " as "2000-02-29"; blank or invalid text changes nothing.
void apply_birthday(const std::string& dob) {
  const std::string trimmed(models::trim_white_space(dob));
  // A birthday set on this device is never overwritten from the service.
  if (trimmed.empty() || !birthday::has_valid_birthday(trimmed) ||
      !birthday::PROFILE_BIRTHDAY.peek().empty()) {
    return;
  }
  birthday::PROFILE_BIRTHDAY.set(trimmed);
  birthday::set_birthday_flag();
}

void apply_time_zone(const api::MeResponse& answer) {
  if (answer.has_timezone_set_at()) {
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(answer.timezone_offset_minutes());
    return;
  }
  if (TIMEZONE_AUTOSET_ATTEMPTED.peek()) return;
  // Set before the spawn, because a successful set_timezone fetches the record and comes back
  // through here; the flag stops a second set-up if the zone is still absent.
  TIMEZONE_AUTOSET_ATTEMPTED.set(true);
  identity::spawn_for_session(auto_timezone_task());
}

veltra::Task<void> refresh_own_me() { co_await sync_me(); }

}  // namespace

void apply_me(const api::MeResponse& answer) {
  app_client_store::set_value(local_store::kMeCacheKey, api::me_resp_from_response(answer));
  profile::OWN_AVATAR_URL.set(profile::init_own_avatar_url());
  profile::bump_profile_revision();
  apply_birthday(answer.dob());
  apply_time_zone(answer);
  user_state_sync::start_user_state_hydrate();
}

veltra::Task<std::expected<api::MeResponse, api::ApiError>> sync_me() {
  auto answer = co_await api::fetch_me();
  if (answer) apply_me(*answer);
  co_return answer;
}

veltra::Task<void> refresh_me_task() { co_await sync_me(); }

void ensure_me_loaded() {
  // The attempt is marked before the fetch is spawned, so a second call made while it is still
  // running returns here.
  if (!identity::known_account_id() || local_store::load_cached_me() || *ME_LOAD_ATTEMPTED) return;
  *ME_LOAD_ATTEMPTED = true;
  identity::spawn_for_session(refresh_me_task());
}

namespace testing {
void forget_me_load_attempt() { *ME_LOAD_ATTEMPTED = false; }
}  // namespace testing

veltra::Task<void> auto_timezone_task() {
  auto offset = co_await tz_detect::detect_js_timezone_offset();
  // Without an offset nothing is sent, and the attempt still counts for this run.
  if (!offset) co_return;
  co_await set_timezone(*offset);
}

void invalidate_own_profile() {
  auto own = identity::signed_in_account_id();
  if (!own) return;
  api::invalidate_profile_cache(*own);
  // The cached profiles are dropped in any case; the refetch needs both account ids to agree.
  if (identity::known_account_id() == models::trim_white_space(*own))
    identity::spawn_for_session(refresh_own_me());
}

}  // namespace tavik::me_sync
