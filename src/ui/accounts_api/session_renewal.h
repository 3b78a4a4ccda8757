#pragma once
// The session renewal request (POST "/session" {refresh_token}) as a page
// script, and the reading of its answer.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/models/proto/account_session.pb.h"

namespace tavik::accounts_api {

// A token that expires within this margin is renewed.
inline constexpr std::int64_t kRenewalMarginSecs = 600;

// The page gives up the renewal's request (its answer's body included) after
// this long; the native side stops waiting for the script a little later.
inline constexpr std::chrono::milliseconds kRenewalFetchLimit{30'000};
inline constexpr std::chrono::milliseconds kRenewalScriptLimit = kRenewalFetchLimit + std::chrono::seconds(5);

// The renewal script with the stored session's JSON text, the margin, the
// service's "/session" URL and the request's time limit (kRenewalFetchLimit)
// put in as constants (the texts JSON-quoted). It
// returns {ok, reason, expires_at?, refused_body?, merged?}: "no_session",
// "still_fresh" (with the current expiry when it lies beyond now + margin),
// "no_refresh_token", "http_<status>" with the refusal's JSON body (an empty
// object when it is no JSON), "no_token_in_resp", "refreshed" with the
// merged session, or an exception's message (a request past its time limit
// is aborted and reports the abort's). None when a text is not UTF-8.
std::optional<std::string> build_session_renewal_script(std::string_view session_json,
                                                        std::int64_t margin_secs, std::string_view url);

// What the native side reads of the script's answer.
struct RenewalResult {
  bool ok = false;                               // only the JSON value true
  std::optional<nlohmann::json> refused_body;    // present when the answer holds one
  std::optional<models::AccountSession> merged;  // present when it holds one that decodes
};

// Reads any JSON value; what is missing or of the wrong type reads as
// absent (a merged session that does not decode is dropped). Never fails.
RenewalResult decode_renewal_result(const nlohmann::json& answer);

}  // namespace tavik::accounts_api
