#include "src/ui/read_state_api/chat_view_flags.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::api {

std::optional<ChatViewWire> parse_chat_view_wire(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_object()) return std::nullopt;
  ChatViewWire wire;
  for (auto [key, out] : {std::pair{"pinned", &wire.pinned}, std::pair{"archived", &wire.archived},
                          std::pair{"spammed", &wire.spammed}}) {
    auto found = value->find(key);
    if (found == value->end() || !found->is_boolean()) return std::nullopt;
    *out = found->get<bool>();
  }
  return wire;
}

veltra::Task<bool> set_chat_view_flags(std::string chat_id, std::optional<bool> pinned,
                                       std::optional<bool> archived, std::optional<bool> spammed) {
  auto path = format_path("/v1/me/chat-view/{}", {chat_id});
  if (!path) co_return false;
  nlohmann::json body = nlohmann::json::object();
  if (pinned) body["pinned"] = *pinned;
  if (archived) body["archived"] = *archived;
  if (spammed) body["spammed"] = *spammed;
  auto answer = co_await send_authorized(json_call(HttpMethod::Post, api_url(*path), body), ObserveSend::Yes);
  if (!answer) co_return false;
  if (!answer->is_success()) {
    intercept_ban_response(*answer);
    co_return false;
  }
  co_return true;
}

}  // namespace tavik::api
