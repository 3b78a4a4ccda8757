// Arbitrary text read as a sign-in page script's answer: the link poll's,
// the browser callback's and the address landing's. Besides not crashing:
// only an object decodes, a decoded session writes back to JSON that reads as
// the same session, and the callback's text and value readers agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "src/models/account_session_json.h"
#include "src/models/strict_json.h"
#include "src/ui/login/sign_in_answers.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void check_round_trip(const std::optional<tavik::models::AccountSession>& session) {
  if (!session) return;
  auto written = tavik::models::encode_account_session_json(*session);
  check(written.has_value());
  auto again = tavik::models::decode_account_session_json(*written);
  check(again.has_value());
  check(again->SerializeAsString() == session->SerializeAsString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto from_text = tavik::login::decode_auth_action_text(text);
  auto value = tavik::models::parse_json_bounded(text);
  if (!value) {
    check(!from_text);
    return 0;
  }
  auto action = tavik::login::decode_auth_action_result(*value);
  check(action.has_value() == from_text.has_value());
  auto poll = tavik::login::decode_magic_poll_response(*value);
  auto landing = tavik::login::decode_sign_in_landing(*value);
  if (action || poll || landing) check(value->is_object());
  if (action) {
    check(action->ok == (value->contains("ok") && value->at("ok") == true));
    check_round_trip(action->session);
  }
  if (poll) check_round_trip(poll->session);
  if (landing) check_round_trip(landing->session);
  return 0;
}
