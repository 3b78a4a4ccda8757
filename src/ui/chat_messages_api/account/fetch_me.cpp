#include "src/ui/chat_messages_api/account/fetch_me.h"
#include "src/ui/app/identity/identity.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/app/device_time/device_time.h"
#include "src/ui/app/device_time/tz_detect.h"
#include "src/ui/app/user_state_sync/user_state_hydrate.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/chat_messages_api/me_cache.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/profile/own_profile.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

veltra::GlobalState<bool> REFRESH_IN_PROGRESS;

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

void apply_time_zone(const MeResponse& answer) {
  if (answer.has_timezone_set_at()) {
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(answer.timezone_offset_minutes());
    return;
  }
  if (TIMEZONE_AUTOSET_ATTEMPTED.peek()) return;
  TIMEZONE_AUTOSET_ATTEMPTED.set(true);
  veltra::spawn_detached(auto_timezone_task());
}

}  // namespace

MeResp me_resp_from_response(const MeResponse& answer) {
  // proto3 leaves empty strings and zero numbers out of the encoding.
  MeResp me;
  me.set_tavikaccountid(answer.tavikaccountid());
  me.set_username(answer.username());
  me.set_display_name(answer.display_name());
  me.set_avatar_url(answer.avatar_url());
  me.set_banner_url(answer.banner_url());
  me.set_bio(answer.bio());
  me.set_country(answer.country());
  me.set_phone(answer.phone());
  me.set_dob(answer.dob());
  me.set_storage_used_bytes(answer.storage_used_bytes());
  me.set_storage_cap_bytes(answer.storage_cap_bytes());
  me.set_timezone_offset_minutes(answer.timezone_offset_minutes());
  if (answer.has_timezone_set_at()) me.set_timezone_set_at(answer.timezone_set_at());
  // Always present in the cache: an answer without one reads as all false.
  *me.mutable_moderation() = answer.moderation();
  return me;
}

veltra::Task<std::optional<MeResponse>> fetch_me() {
  auto sent = co_await send_authorized(ApiCall{HttpMethod::Get, api_url("/v1/me"), {}, std::nullopt},
                                       ObserveSend::Yes);
  if (!sent) co_return std::nullopt;
  if (!sent->is_success()) {
    refusal_error(*sent);
    co_return std::nullopt;
  }
  MeResponse answer;
  if (!answer.ParseFromString(sent->body)) co_return std::nullopt;

  app_client_store::set_value(kMeCacheKey, me_resp_from_response(answer));
  profile::refresh_profile_fields();
  apply_birthday(answer.dob());
  apply_time_zone(answer);
  user_state_sync::start_user_state_hydrate();
  co_return answer;
}

veltra::Task<void> refresh_me_task() {
  co_await fetch_me();
  *REFRESH_IN_PROGRESS = false;
}

void fetch_me_recovery_hook() {
  if (!identity::known_account_id() || load_cached_me() || *REFRESH_IN_PROGRESS) return;
  *REFRESH_IN_PROGRESS = true;
  veltra::spawn_detached(refresh_me_task());
}

veltra::Task<void> auto_timezone_task() {
  auto offset = co_await device_time::detect_js_timezone_offset();
  if (!offset) co_return;
  co_await set_timezone(*offset);
}

}  // namespace tavik::api
