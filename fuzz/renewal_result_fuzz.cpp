// Arbitrary text read as the renewal script's answer. Besides not crashing:
// "ok" holds only for the JSON value true, and a merged session that decodes
// writes back to JSON that reads as the same session.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/models/account_session_json.h"
#include "src/models/strict_json.h"
#include "src/ui/accounts_api/session_renewal.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto answer = tavik::models::parse_json_bounded(text);
  if (!answer) return 0;
  const auto result = tavik::accounts_api::decode_renewal_result(*answer);
  if (result.ok) check(answer->is_object() && answer->at("ok") == true);
  if (result.refused_body) check(answer->contains("refused_body"));
  if (!result.merged) return 0;
  auto written = tavik::models::encode_account_session_json(*result.merged);
  check(written.has_value());
  auto again = tavik::models::decode_account_session_json(*written);
  check(again.has_value());
  check(again->SerializeAsString() == result.merged->SerializeAsString());
  check(again->has_expires_at() == result.merged->has_expires_at());
  return 0;
}
