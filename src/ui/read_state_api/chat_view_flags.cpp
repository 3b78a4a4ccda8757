/*
 * Parses the server's record of one chat's flags and posts changes to them. The parser demands the
 * full set of flags, while the request carries only those the caller gives.
 */
#include "src/ui/read_state_api/chat_view_flags.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {

std::optional<ChatViewWire> parse_chat_view_wire(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_object()) return std::nullopt;
  ChatViewWire wire;
  // Each key is paired with the address of its member, so one loop both checks and fills. A
  // failure midway returns none, and the half-filled record is dropped.
  for (auto [key, out] : {std::pair{"pinned", &wire.pinned}, std::pair{"archived", &wire.archived},
                          std::pair{"spammed", &wire.spammed}}) {
    auto found = value->find(key);
    if (found == value->end() || !found->is_boolean()) return std::nullopt;
    *out = found->get<bool>();
  }
  return wire;
}

veltra::Task<std::expected<void, ApiError>> set_chat_view_flags(std::string chat_id,
                                                                std::optional<bool> pinned,
                                                                std::optional<bool> archived,
                                                                std::optional<bool> spammed) {
  // Comes first, so a refused write builds no path and sends nothing.
  if (le_mode::le_writes_refused()) co_return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
  auto path = format_path("/v1/me/chat-view/{}", {chat_id});
  if (!path) co_return std::unexpected(refused_path_error());
  nlohmann::json body = nlohmann::json::object();
  // An absent flag is left out and not sent as false: pinned = false with the others absent posts
  // {"pinned":false}.
  if (pinned) body["pinned"] = *pinned;
  if (archived) body["archived"] = *archived;
  if (spammed) body["spammed"] = *spammed;
  co_return co_await send_for_status(json_call(HttpMethod::Post, api_url(*path), body), ObserveSend::Yes);
}

}  // namespace tavik::api
