// Arbitrary text read as the JSON form of a session. Besides not crashing:
// a refusal says why, and a session that reads writes back to a text that
// reads as the same session.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/models/account_session_json.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto session = tavik::models::decode_account_session_json(text);
  if (!session) {
    check(!session.error().message.empty());
    return 0;
  }
  // Texts read from JSON are UTF-8, so writing cannot fail.
  auto written = tavik::models::encode_account_session_json(*session);
  check(written.has_value());
  auto again = tavik::models::decode_account_session_json(*written);
  check(again.has_value());
  check(again->SerializeAsString() == session->SerializeAsString());
  check(again->has_expires_at() == session->has_expires_at());
  return 0;
}
