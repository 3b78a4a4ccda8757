#include "src/ui/chat_messages_api/account/account_writes.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "wire/proto/ok_response.pb.h"

namespace tavik::api {

namespace {

constexpr std::string_view kPhoneChangeFailed = "Couldn't change your number right now.";

ApiCall post_call(std::string path, const google::protobuf::MessageLite& body) {
  return protobuf_call(HttpMethod::Post, api_url(path), body);
}

std::unexpected<ApiError> refused_while_inspecting() {
  return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
}

// Changes the service's own record answers for: refused while inspecting,
// and not built without a session.
std::optional<ApiError> refused_change() {
  if (le_mode::is_le_inspecting()) return ApiError::of(ApiError::Kind::Forbidden);
  if (!auth_token()) return ApiError::of(ApiError::Kind::SignedOut);
  return std::nullopt;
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

veltra::Task<std::expected<AccountProfile, ApiError>> update_account_fields(AccountFields fields) {
  if (le_mode::is_le_inspecting()) co_return refused_while_inspecting();
  AccountUpdate body;
  if (fields.display_name) body.set_display_name(*fields.display_name);
  if (fields.avatar_url) body.set_avatar_url(*fields.avatar_url);
  if (fields.banner_url) body.set_banner_url(*fields.banner_url);
  if (fields.bio) body.set_bio(*fields.bio);
  if (fields.country) body.set_country(*fields.country);
  co_return co_await fetch_record<AccountProfile>(post_call("/v1/me/account", body), ObserveSend::Yes);
}

veltra::Task<std::expected<void, ApiError>> change_phone(std::string phone) {
  if (auto refused = refused_change()) co_return std::unexpected(std::move(*refused));
  TextBody body;
  body.set_text(phone);
  // This request neither reports to the send-result observer nor passes the gate.
  co_return co_await send_for_status(post_call("/v1/account/phone", body), ObserveSend::No, Gate::Skip);
}

veltra::Task<std::expected<void, ApiError>> set_username(std::string username) {
  if (auto refused = refused_change()) co_return std::unexpected(std::move(*refused));
  TextBody body;
  body.set_text(username);
  co_return co_await send_for_status(post_call("/v1/me/username", body), ObserveSend::Yes);
}

veltra::Task<std::expected<void, ApiError>> set_timezone(std::int32_t offset_minutes) {
  if (auto refused = refused_change()) co_return std::unexpected(std::move(*refused));
  SetTimezoneRequest body;
  body.set_timezone_offset_minutes(offset_minutes);
  auto answer =
      co_await fetch_record<SetTimezoneResponse>(post_call("/v1/me/timezone", body), ObserveSend::Yes);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  co_return std::expected<void, ApiError>{};
}

veltra::Task<std::expected<SetDobResponse, ApiError>> set_dob(std::string dob) {
  if (auto refused = refused_change()) co_return std::unexpected(std::move(*refused));
  SetDobRequest body;
  body.set_dob(std::move(dob));
  co_return co_await fetch_record<SetDobResponse>(post_call("/v1/me/dob", body), ObserveSend::Yes);
}

veltra::Task<std::expected<bool, ApiError>> set_login_pin(std::optional<std::string> pin_hash, bool enabled) {
  LoginPinSetRequest body;
  if (pin_hash) body.set_pin_hash(*pin_hash);
  body.set_enabled(enabled);
  auto answer =
      co_await fetch_record<wire::OkResponse>(post_call("/v1/ocd/login-pin/set", body), ObserveSend::Yes);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  co_return answer->ok();
}

veltra::Task<LoginPinReset> request_login_pin_reset(bool flag) {
  OcdLoginPinResetRequest body;
  body.set_flag(flag);
  auto answer = co_await fetch_record<OcdLoginPinResetRequestResponse>(
      post_call("/v1/ocd/login-pin/reset-request", body), ObserveSend::Yes);
  if (!answer) co_return LoginPinReset{};
  if (answer->sent()) co_return LoginPinReset{LoginPinReset::Outcome::Sent, 0};
  co_return LoginPinReset{LoginPinReset::Outcome::NotSent, answer->retry_after_secs()};
}

std::int64_t login_pin_reset_wait_minutes(std::int64_t retry_after_secs) {
  if (retry_after_secs <= 0) return 1;
  return retry_after_secs / 60 + (retry_after_secs % 60 != 0 ? 1 : 0);
}

veltra::Task<std::expected<void, ApiError>> set_allow_email_search(bool allow) {
  if (le_mode::is_le_inspecting()) co_return refused_while_inspecting();
  co_return co_await account_setting_post("/v1/me/allow-email-search", allow);
}

veltra::Task<std::expected<void, ApiError>> set_allow_username_search(bool allow) {
  if (le_mode::is_le_inspecting()) co_return refused_while_inspecting();
  co_return co_await account_setting_post("/v1/me/allow-username-search", allow);
}

}  // namespace tavik::api
