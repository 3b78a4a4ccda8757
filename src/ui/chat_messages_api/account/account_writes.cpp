#include "src/ui/chat_messages_api/account/account_writes.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/chat_messages_api/account/fetch_me.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "wire/proto/ok_response.pb.h"

namespace tavik::api {

namespace {

constexpr std::string_view kPhoneChangeFailed = "Couldn't change your number right now.";

// The answer of a 2xx; anything else passes the response gate and is none.
veltra::Task<std::optional<HttpResponse>> post_record(std::string path,
                                                      const google::protobuf::MessageLite& body) {
  auto sent =
      co_await send_authorized(protobuf_call(HttpMethod::Post, api_url(path), body), ObserveSend::Yes);
  if (!sent) co_return std::nullopt;
  if (!sent->is_success()) {
    refusal_error(*sent);
    co_return std::nullopt;
  }
  co_return std::move(*sent);
}

// The own account's cached profiles are stale after an accepted change.
void invalidate_own_profile() {
  if (auto own = identity::signed_in_account_id()) invalidate_profile_cache(*own);
}

}  // namespace

std::string phone_change_error_text(const std::string& body) {
  auto value = models::parse_json_or_discarded(body, "a refusal of a phone change");
  if (value.is_object()) {
    auto error = value.find("error");
    if (error != value.end() && error->is_string()) {
      std::string_view reason = error->get_ref<const std::string&>();
      constexpr std::string_view kPrefix = "bad request: ";
      while (reason.starts_with(kPrefix)) reason.remove_prefix(kPrefix.size());
      if (!reason.empty()) return std::string(reason);
    }
  }
  return std::string(kPhoneChangeFailed);
}

veltra::Task<std::optional<AccountProfile>> update_account_fields(AccountFields fields) {
  if (le_mode::is_le_inspecting()) co_return std::nullopt;
  AccountUpdate body;
  if (fields.display_name) body.set_display_name(*fields.display_name);
  if (fields.avatar_url) body.set_avatar_url(*fields.avatar_url);
  if (fields.banner_url) body.set_banner_url(*fields.banner_url);
  if (fields.bio) body.set_bio(*fields.bio);
  if (fields.country) body.set_country(*fields.country);
  auto answer = co_await post_record("/v1/me/account", body);
  if (!answer) co_return std::nullopt;
  AccountProfile profile;
  if (!profile.ParseFromString(answer->body)) co_return std::nullopt;
  co_await fetch_me();
  invalidate_own_profile();
  PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
  co_return profile;
}

veltra::Task<bool> change_phone(std::string phone) {
  if (le_mode::is_le_inspecting() || !auth_token()) co_return false;
  TextBody body;
  body.set_text(phone);
  // This request neither reports to the send-result observer nor passes the gate.
  auto sent = co_await send_authorized(protobuf_call(HttpMethod::Post, api_url("/v1/account/phone"), body),
                                       ObserveSend::No);
  if (!sent) co_return false;
  if (sent->is_success()) {
    co_await fetch_me();
    invalidate_own_profile();
    co_return true;
  }
  if (sent->status == 400) toast::show_toast(phone_change_error_text(sent->body));
  co_return false;
}

veltra::Task<bool> set_username(std::string username) {
  if (le_mode::is_le_inspecting() || !auth_token()) co_return false;
  TextBody body;
  body.set_text(username);
  if (!co_await post_record("/v1/me/username", body)) co_return false;
  co_await fetch_me();
  invalidate_own_profile();
  co_return true;
}

veltra::Task<bool> set_timezone(std::int32_t offset_minutes) {
  if (le_mode::is_le_inspecting() || !auth_token()) co_return false;
  SetTimezoneRequest body;
  body.set_timezone_offset_minutes(offset_minutes);
  auto answer = co_await post_record("/v1/me/timezone", body);
  if (!answer) co_return false;
  SetTimezoneResponse decoded;
  if (!decoded.ParseFromString(answer->body)) co_return false;
  co_await fetch_me();
  co_return true;
}

veltra::Task<bool> set_login_pin(std::optional<std::string> pin_hash, bool enabled) {
  LoginPinSetRequest body;
  if (pin_hash) body.set_pin_hash(*pin_hash);
  body.set_enabled(enabled);
  auto answer = co_await post_record("/v1/ocd/login-pin/set", body);
  if (!answer) co_return false;
  wire::OkResponse ok;
  co_return ok.ParseFromString(answer->body) && ok.ok();
}

veltra::Task<LoginPinReset> request_login_pin_reset(bool flag) {
  OcdLoginPinResetRequest body;
  body.set_flag(flag);
  auto answer = co_await post_record("/v1/ocd/login-pin/reset-request", body);
  if (!answer) co_return LoginPinReset{};
  OcdLoginPinResetRequestResponse decoded;
  if (!decoded.ParseFromString(answer->body)) co_return LoginPinReset{};
  if (decoded.sent()) co_return LoginPinReset{LoginPinReset::Outcome::Sent, 0};
  co_return LoginPinReset{LoginPinReset::Outcome::NotSent, decoded.retry_after_secs()};
}

std::int64_t login_pin_reset_wait_minutes(std::int64_t retry_after_secs) {
  if (retry_after_secs <= 0) return 1;
  return retry_after_secs / 60 + (retry_after_secs % 60 != 0 ? 1 : 0);
}

veltra::Task<bool> set_allow_email_search(bool allow) {
  if (le_mode::is_le_inspecting()) co_return false;
  co_return co_await account_setting_post("/v1/me/allow-email-search", allow);
}

veltra::Task<bool> set_allow_username_search(bool allow) {
  if (le_mode::is_le_inspecting()) co_return false;
  co_return co_await account_setting_post("/v1/me/allow-username-search", allow);
}

}  // namespace tavik::api
