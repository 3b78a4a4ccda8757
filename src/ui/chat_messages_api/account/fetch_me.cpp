#include "src/ui/chat_messages_api/account/fetch_me.h"

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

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

veltra::Task<std::expected<MeResponse, ApiError>> fetch_me() {
  return fetch_record<MeResponse>(get_call(api_url("/v1/me")), ObserveSend::Yes);
}

}  // namespace tavik::api
