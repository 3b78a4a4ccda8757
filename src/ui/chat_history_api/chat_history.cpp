/*
 * Both fetches stop early while the channel's refusal pause lasts; otherwise they build a query
 * string and hand it to one shared coroutine, which sends the request and sorts the outcome into a
 * page or a HistoryFailure. A 4xx answer marks the channel in the throttle and a page that decodes
 * clears the mark, while transport failures, 5xx answers and undecodable bodies leave it as it
 * was. A 403 body, or a 404 body for the history pager, is read for its reason, and reasons that
 * are not the history's own go on to the response gate.
 */
#include "src/ui/chat_history_api/chat_history.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_history_api/history_throttle.h"
#include "src/ui/chat_local/message_from_row.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "veltra/logging.h"

namespace tavik::api {

namespace {

enum class Fetch { History, GapFill };

auto history_log() { return veltra::log::logger("api.history"); }

std::string_view fetch_name(Fetch fetch) {
  return fetch == Fetch::History ? "fetch_chat_history" : "fetch_chat_after";
}

// refusal_of counts these codes as the history's own only for Fetch::History. The same code in a
// 403 to the gap fill goes to the response gate.
bool is_group_refusal(std::string_view code) {
  return code == "group_restricted" || code == "group_muted" || code == "group_deleted" ||
         code == "group_region_blocked";
}

// Every kind but Network reads as "not sent". fetch_page does not ask for SignedOut, which it
// leaves unlogged.
std::string error_text(const ApiError& error) {
  return error.kind == ApiError::Kind::Network ? "transport failure" : "not sent";
}

HistoryFailure failure_of(ApiError error, bool paused = false) {
  HistoryFailure failure;
  failure.error = std::move(error);
  failure.paused = paused;
  return failure;
}

// A discarded parse is not an object, so a body that is not JSON gives an empty string here
// instead of a throw.
std::string member_text(const nlohmann::json& body, const char* name) {
  if (!body.is_object()) return {};
  auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The refusal's reason; a body that is none of the history's own reasons
// passes the response gate. The gap fill reads only a 403.
HistoryFailure refusal_of(Fetch fetch, const HttpResponse& answer) {
  HistoryFailure failure = failure_of(api_error_for_status(answer.status, answer.body));
  // A gap-fill 404 returns just below with empty code and message, and its body does not reach the
  // gate.
  const bool read = answer.status == 403 || (fetch == Fetch::History && answer.status == 404);
  if (!read) return failure;
  const auto body = models::parse_json_or_discarded(answer.body, "a refusal of the history service");
  failure.code = member_text(body, "error");
  failure.message = member_text(body, "message");
  const bool own_reason =
      failure.code == "lobby_age_unverified" || (fetch == Fetch::History && is_group_refusal(failure.code));
  // The code and message stay in the failure even when the gate also gets the body.
  if (!own_reason && !body.is_discarded()) intercept_ban_body(body);
  return failure;
}

// The pipeline and the status triage shared by both fetches.
veltra::Task<std::expected<HistoryPage, HistoryFailure>> fetch_page(Fetch fetch, std::string channel_id,
                                                                    std::string query, std::string detail) {
  auto answer = co_await send_authorized(get_call(api_url("/v1/messages?" + query)), ObserveSend::Yes);
  if (!answer) {
    if (answer.error().kind != ApiError::Kind::SignedOut) {
      history_log()->warn("{}: network error for `{}`: {}", fetch_name(fetch), channel_id,
                          error_text(answer.error()));
    }
    co_return std::unexpected(failure_of(answer.error()));
  }
  if (!answer->is_success()) {
    if (fetch == Fetch::History) {
      history_log()->warn(
          "fetch_chat_history: gateway {} for channel `{}` — history NOT loaded (chat will look empty)",
          answer->status, channel_id);
    } else {
      history_log()->warn("fetch_chat_after: gateway {} for channel `{}` ({}) — gap-fill NOT loaded",
                          answer->status, channel_id, detail);
    }
    // A 404 pauses the channel for both fetches; a 503 does not, so the next call may send at
    // once.
    if (answer->status >= 400 && answer->status <= 499) history_fetch_mark(channel_id);
    co_return std::unexpected(refusal_of(fetch, *answer));
  }
  auto decoded = chat_local::decode_list_messages_response(answer->body);
  if (!decoded) {
    history_log()->warn("{}: protobuf decode error for `{}`: {}", fetch_name(fetch), channel_id,
                        decoded.error().text());
    co_return std::unexpected(failure_of(ApiError::of(ApiError::Kind::MalformedResponse)));
  }
  // Cleared only once the body has decoded: a success status with a malformed body does not lift a
  // mark.
  history_fetch_clear(channel_id);
  co_return history_page_of(std::move(*decoded));
}

// The kind is the general Other, so a caller has to look at the paused flag to tell this from an
// answer of that kind.
HistoryFailure paused() { return failure_of(ApiError::of(ApiError::Kind::Other), /*paused=*/true); }

}  // namespace

HistoryPage history_page_of(wire::ListMessagesResponse&& response) {
  HistoryPage page;
  if (response.has_next_cursor()) page.next_cursor = response.next_cursor();
  if (response.has_peer_read_through_message_id()) {
    page.peer_read_through_message_id = response.peer_read_through_message_id();
  }
  page.rows.reserve(response.messages_size());
  for (auto& row : *response.mutable_messages()) {
    // The id is read before the row is moved from on the next line. Both vectors grow together, so
    // message_ids[i] belongs to rows[i].
    page.message_ids.push_back(row.message_id());
    page.rows.push_back(std::move(row));
  }
  return page;
}

veltra::Task<std::expected<HistoryPage, HistoryFailure>> fetch_chat_history(
    std::string channel_id, std::optional<std::uint32_t> limit, std::optional<std::int64_t> before) {
  if (history_fetch_recent(channel_id)) co_return std::unexpected(paused());
  // The id is encoded into the query before fetch_page takes the string by move. Channel "abc"
  // with limit 50 and before 900 gives "channel_id=abc&limit=50&before=900"; an absent limit or
  // before leaves its parameter out.
  std::string query = "channel_id=" + encode_uri_component(channel_id);
  if (limit) query += fmt::format("&limit={}", *limit);
  if (before) query += fmt::format("&before={}", *before);
  co_return co_await fetch_page(Fetch::History, std::move(channel_id), std::move(query), {});
}

veltra::Task<std::expected<HistoryPage, HistoryFailure>> fetch_chat_after(
    std::string channel_id, std::int64_t after, std::optional<std::uint32_t> limit) {
  if (history_fetch_recent(channel_id)) co_return std::unexpected(paused());
  std::string query = fmt::format("channel_id={}&after={}", encode_uri_component(channel_id), after);
  if (limit) query += fmt::format("&limit={}", *limit);
  // The last argument serves only the warning about a refused gap fill, to show where the gap
  // began.
  co_return co_await fetch_page(Fetch::GapFill, std::move(channel_id), std::move(query),
                                fmt::format("after={}", after));
}

}  // namespace tavik::api
