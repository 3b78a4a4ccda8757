#include "src/ui/chat_messages_api/response_gate.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "src/models/clock.h"
#include "src/models/session_epoch.h"
#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/banned_account_message.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/logging.h"
#include "wire/outbound_frames.h"

namespace tavik::api {

namespace {

using nlohmann::json;

// Session keys beside the session itself; none begins with "app.", so the
// sign-out wipe leaves them to the session code.
constexpr std::string_view kAuthStatusKey = "app_auth_status";
constexpr std::string_view kPendingSignupKey = "app_pending_signup";

std::optional<std::string> text_member(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> bool_member(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// Unsigned milliseconds; a value beyond the signed range has no usable end.
std::optional<std::int64_t> expiry_member(const json& body) {
  const auto it = body.find("expires_at_ms");
  if (it == body.end() || !it->is_number_unsigned()) return std::nullopt;
  const auto ms = it->get<std::uint64_t>();
  if (ms > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  return static_cast<std::int64_t>(ms);
}

}  // namespace

bool intercept_ban_response(const HttpResponse& response) {
  if (response.status != 403) return false;
  const json body = models::parse_json_or_discarded(response.body, "a 403 answer");
  if (body.is_discarded()) return false;
  return intercept_ban_body(body);
}

bool intercept_ban_body(const json& body) {
  if (!body.is_object()) return false;
  const std::string error = text_member(body, "error").value_or("");

  if (error == "moderated") {
    const bool banned = bool_member(body, "is_banned").value_or(true);
    ui_flags::apply_moderation_state(banned, !banned, expiry_member(body),
                                     bool_member(body, "permanent").value_or(false),
                                     ui_flags::AppealStatus::not_appealed());
    // Every "moderated" answer brings the modal back, also for an unchanged verdict.
    if (const auto& state = ui_flags::MODERATION_STATE.peek()) ui_flags::set_moderation_notice(*state);
    return false;
  }

  if (error == "account_banned") {
    veltra::log::logger("api")->warn("the service reports the account banned; ending the session");
    end_session_on_ban();
    std::optional<std::string> message = text_member(body, "message");
    ui_flags::raise_banned_account_notice(message ? std::move(*message) : banned_account_message(),
                                          text_member(body, "appeal_token"));
    return true;
  }
  return false;
}

void end_session_on_ban() {
  // A live call hangs up first, as at a sign-out: the peer and the service
  // hear of it while the session still stands.
  session::before_session_ends();
  app_client_store::remove_value(local_store::kAccountSessionKey);
  app_client_store::remove_value(kPendingSignupKey);
  local_store::put_string_value(local_store::kSignedOutAtKey, std::to_string(models::now_unix_ms()));
  // No status line: the ban notice says why, and a stale "Signed in." must go.
  app_client_store::remove_value(kAuthStatusKey);
  models::count_session_end();
  models::bump_session_epoch();
  wire::close_realtime_channel();
}

}  // namespace tavik::api
