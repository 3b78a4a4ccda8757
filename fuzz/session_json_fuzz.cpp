// Arbitrary text read as the JSON form of a session, and as the sign-up
// completion script's answer that carries one. Besides not crashing: a
// refusal says why, a session that reads writes back to a text that reads as
// the same session, and an answer reads as a success only when its "ok" is
// the JSON value true.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/models/account_session_json.h"
#include "src/models/strict_json.h"
#include "src/ui/accounts_api/finalize_signup.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void check_round_trip(const tavik::models::AccountSession& session) {
  // Texts read from JSON are UTF-8, so writing cannot fail.
  auto written = tavik::models::encode_account_session_json(session);
  check(written.has_value());
  auto again = tavik::models::decode_account_session_json(*written);
  check(again.has_value());
  check(again->SerializeAsString() == session.SerializeAsString());
  check(again->has_expires_at() == session.has_expires_at());
}

void check_finalize_answer(std::string_view text) {
  auto answer = tavik::models::parse_json_bounded(text);
  if (!answer) return;
  const auto result = tavik::accounts_api::decode_finalize_signup_result(*answer);
  if (!result) return;
  check(answer->is_object() && answer->at("ok").is_boolean());
  check(result->ok == answer->at("ok").get<bool>());
  if (result->session) {
    check(answer->contains("session") && answer->at("session").is_object());
    check_round_trip(*result->session);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_finalize_answer(text);
  auto session = tavik::models::decode_account_session_json(text);
  if (!session) {
    check(!session.error().message.empty());
    return 0;
  }
  check_round_trip(*session);
  return 0;
}
