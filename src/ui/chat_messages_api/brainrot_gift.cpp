/*
 * Sends a card gift and turns each way it can fail into text for the user. Failures are peeled off
 * in order: no token or a refusal before sending, then transport, then the answer's status, whose
 * body goes through gift_refusal_text.
 */
#include "src/ui/chat_messages_api/brainrot_gift.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

namespace {

constexpr std::size_t kRefusalTextChars = 200;

}  // namespace

std::string gift_refusal_text(std::uint16_t status, std::string_view body) {
  // With exceptions off, a body that is not JSON parses to a discarded value; that is no object,
  // so it ends in the fallback text, such as "gift failed (502)".
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_object()) {
    const auto it = answer.find("error");
    if (it != answer.end() && it->is_string()) {
      const std::string& text = it->get_ref<const std::string&>();
      if (!models::trim_white_space(text).empty())
        return std::string(models::first_chars(text, kRefusalTextChars));
    }
  }
  return fmt::format("gift failed ({})", status);
}

veltra::Task<std::expected<void, std::string>> post_brainrot_gift(wire::BrainrotGiftRequest request) {
  // One key per gift: a re-send after a dropped connection moves no second card.
  ApiCall call = protobuf_call(HttpMethod::Post, api_url(kBrainrotGiftPath), request);
  auto outcome = co_await send_authorized_outcome(std::move(add_idempotency_key(call)), ObserveSend::Yes);
  if (!outcome) {
    if (outcome.error().kind == ApiError::Kind::SignedOut) co_return std::unexpected("not signed in");
    // Refused before sending: an address outside the service hosts.
    co_return std::unexpected("network error: " + outcome.error().text);
  }
  // The outer result was checked above; this inner one holds either a transport error or a
  // response, which may still carry a failure status.
  if (!*outcome) co_return std::unexpected("network error: " + outcome->error().message);
  const HttpResponse& response = **outcome;
  if (!response.is_success()) co_return std::unexpected(gift_refusal_text(response.status, response.body));
  co_return std::expected<void, std::string>{};
}

}  // namespace tavik::api
