/*
 * Builds the session renewal script and reads its answer. The builder refuses texts it cannot
 * quote, while the reader takes each field by itself, so that one bad field does not cost the
 * others.
 */
#include "src/ui/accounts_api/session_renewal.h"

#include "src/models/account_session_json.h"
#include "src/models/script_literal.h"

namespace tavik::accounts_api {

extern const std::string_view kSessionRenewalScript;

std::optional<std::string> build_session_renewal_script(std::string_view session_json,
                                                        std::int64_t margin_secs, std::string_view url) {
  auto session = models::script_literal(session_json);
  auto session_url = models::script_literal(url);
  // Checked before the dereferences below; one text that is not UTF-8 yields no script at all.
  if (!session || !session_url) return std::nullopt;
  std::string script = "const sessionText = " + *session +
                       ";\nconst marginSecs = " + std::to_string(margin_secs) +
                       ";\nconst sessionUrl = " + *session_url +
                       ";\nconst fetchLimitMs = " + std::to_string(kRenewalFetchLimit.count()) + ";\n";
  script += kSessionRenewalScript;
  return script;
}

RenewalResult decode_renewal_result(const nlohmann::json& answer) {
  RenewalResult result;
  if (!answer.is_object()) return result;
  // The number 1 is not a boolean, so with it ok stays false.
  if (const auto ok = answer.find("ok"); ok != answer.end() && ok->is_boolean()) result.ok = ok->get<bool>();
  // Taken as whatever JSON value it is: a text counts as present too.
  if (const auto refused = answer.find("refused_body"); refused != answer.end())
    result.refused_body = *refused;
  if (const auto merged = answer.find("merged"); merged != answer.end()) {
    if (auto session = models::decode_account_session_json(*merged)) result.merged = std::move(*session);
  }
  return result;
}

}  // namespace tavik::accounts_api
