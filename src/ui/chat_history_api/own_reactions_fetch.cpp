#include "src/ui/chat_history_api/own_reactions_fetch.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::api {

std::optional<OwnReactionMap> parse_own_reactions(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_array()) return std::nullopt;
  OwnReactionMap reactions;
  for (const auto& item : *value) {
    if (!item.is_object()) return std::nullopt;
    auto id = item.find("message_snowflake");
    auto emoji = item.find("emoji");
    if (id == item.end() || !id->is_number_unsigned() || emoji == item.end() || !emoji->is_string())
      return std::nullopt;
    reactions.insert_or_assign(id->get<std::uint64_t>(), emoji->get<std::string>());
  }
  return reactions;
}

veltra::Task<std::expected<OwnReactionMap, ApiError>> fetch_own_reactions(std::string chat_id) {
  auto body = co_await fetch_body(
      get_call(api_url("/v1/me/reactions?chat_id=" + encode_uri_component(chat_id))), ObserveSend::Yes);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto reactions = parse_own_reactions(*body);
  if (!reactions) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  co_return std::move(*reactions);
}

}  // namespace tavik::api
