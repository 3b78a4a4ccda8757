#include "src/ui/chat_history_api/chat_history.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_history_api/history_call_lines.h"
#include "src/ui/chat_history_api/history_throttle.h"
#include "src/ui/chat_local/message_from_row.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "veltra/logging.h"
#include "veltra/time.h"

namespace tavik::api {

namespace {

auto history_log() { return veltra::log::logger("api.history"); }

bool is_group_refusal(std::string_view code) {
  return code == "group_restricted" || code == "group_muted" || code == "group_deleted" ||
         code == "group_region_blocked";
}

std::string error_text(const ApiError& error) {
  return error.kind == ApiError::Kind::Network ? "transport failure" : "not sent";
}

nlohmann::json parse_refusal_body(const std::string& body) {
  return models::parse_json_or_discarded(body, "a refusal of the history service");
}

std::string member_text(const nlohmann::json& body, const char* name) {
  if (!body.is_object()) return {};
  auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void note_group_refusal(const std::string& channel_id, const nlohmann::json& body) {
  const std::string code = member_text(body, "error");
  if (is_group_refusal(code)) {
    std::string message = member_text(body, "message");
    if (models::trim_white_space(message).empty()) message = kGroupInaccessibleText;
    GROUP_ACCESS_DENIALS.with_mut([&](auto& denials) { denials[channel_id] = {code, std::move(message)}; });
  } else if (code == "lobby_age_unverified") {
    ui_flags::LOBBY_AGE_UNVERIFIED.set(true);
  } else if (!body.is_discarded()) {
    intercept_ban_body(body);
  }
}

void note_gap_fill_refusal(const nlohmann::json& body) {
  if (member_text(body, "error") == "lobby_age_unverified") {
    ui_flags::LOBBY_AGE_UNVERIFIED.set(true);
  } else if (!body.is_discarded()) {
    intercept_ban_body(body);
  }
}

// Steps shared by both fetches once a 2xx answer is in.
std::optional<wire::ListMessagesResponse> accept_page(std::string_view fetch, const std::string& channel_id,
                                                      const HttpResponse& answer) {
  auto decoded = chat_local::decode_list_messages_response(answer.body);
  if (!decoded) {
    history_log()->warn("{}: protobuf decode error for `{}`: {}", fetch, channel_id, decoded.error().text());
    return std::nullopt;
  }
  if (decoded->has_peer_read_through_message_id()) {
    merge_peer_read_highwaters(channel_id, decoded->peer_read_through_message_id());
  }
  history_fetch_clear(channel_id);
  if (GROUP_ACCESS_DENIALS.peek().contains(channel_id)) {
    GROUP_ACCESS_DENIALS.with_mut([&](auto& denials) { denials.erase(channel_id); });
  }
  return std::move(*decoded);
}

HistoryPage page_of(wire::ListMessagesResponse&& response) {
  HistoryPage page;
  if (response.has_next_cursor()) page.next_cursor = response.next_cursor();
  page.rows.reserve(response.messages_size());
  for (auto& row : *response.mutable_messages()) {
    page.message_ids.push_back(row.message_id());
    page.rows.push_back(std::move(row));
  }
  return page;
}

ApiCall get_call(std::string query) {
  return ApiCall{HttpMethod::Get, api_url("/v1/messages?" + query), {}, std::nullopt};
}

}  // namespace

veltra::Task<std::optional<HistoryPage>> fetch_chat_history(std::string channel_id,
                                                            std::optional<std::uint32_t> limit,
                                                            std::optional<std::int64_t> before) {
  if (history_fetch_recent(channel_id)) co_return std::nullopt;
  std::string query = "channel_id=" + encode_uri_component(channel_id);
  if (limit) query += fmt::format("&limit={}", *limit);
  if (before) query += fmt::format("&before={}", *before);

  auto answer = co_await send_authorized(get_call(std::move(query)), ObserveSend::Yes);
  if (!answer) {
    if (answer.error().kind != ApiError::Kind::SignedOut) {
      history_log()->warn("fetch_chat_history: network error for `{}`: {}", channel_id,
                          error_text(answer.error()));
    }
    co_return std::nullopt;
  }
  if (!answer->is_success()) {
    history_log()->warn(
        "fetch_chat_history: gateway {} for channel `{}` — history NOT loaded (chat will look empty)",
        answer->status, channel_id);
    if (answer->status >= 400 && answer->status <= 499) history_fetch_mark(channel_id);
    if (answer->status == 403 || answer->status == 404) {
      note_group_refusal(channel_id, parse_refusal_body(answer->body));
    }
    co_return std::nullopt;
  }
  auto response = accept_page("fetch_chat_history", channel_id, *answer);
  if (!response) co_return std::nullopt;
  settle_history_call_lines(channel_id, response->messages(), veltra::wall_clock_unix_ms() / 1000);
  co_return page_of(std::move(*response));
}

veltra::Task<std::optional<HistoryPage>> fetch_chat_after(std::string channel_id, std::int64_t after,
                                                          std::optional<std::uint32_t> limit) {
  if (history_fetch_recent(channel_id)) co_return std::nullopt;
  std::string query = fmt::format("channel_id={}&after={}", encode_uri_component(channel_id), after);
  if (limit) query += fmt::format("&limit={}", *limit);

  auto answer = co_await send_authorized(get_call(std::move(query)), ObserveSend::Yes);
  if (!answer) {
    if (answer.error().kind != ApiError::Kind::SignedOut) {
      history_log()->warn("fetch_chat_after: network error for `{}`: {}", channel_id,
                          error_text(answer.error()));
    }
    co_return std::nullopt;
  }
  if (!answer->is_success()) {
    history_log()->warn("fetch_chat_after: gateway {} for channel `{}` (after={}) — gap-fill NOT loaded",
                        answer->status, channel_id, after);
    if (answer->status == 403) note_gap_fill_refusal(parse_refusal_body(answer->body));
    if (answer->status >= 400 && answer->status <= 499) history_fetch_mark(channel_id);
    co_return std::nullopt;
  }
  auto response = accept_page("fetch_chat_after", channel_id, *answer);
  if (!response) co_return std::nullopt;
  co_return page_of(std::move(*response));
}

}  // namespace tavik::api
