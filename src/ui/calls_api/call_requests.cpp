/*
 * Sends the call service's POSTs and sorts what comes back. Awaited requests pass through `post`,
 * which turns a request that got no answer into error text, and then through `read_answer`, which
 * splits success from refusal. A join takes out the full room and the ended call before that
 * general reader sees them. The best-effort posts share a separate path that takes a token up
 * front and reports nothing to the caller.
 */
#include "src/ui/calls_api/call_requests.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/logging.h"

namespace tavik::calls_api {

namespace {

using nlohmann::json;

// An answer in hand, or the error text the caller reports.
using Answer = std::expected<api::HttpResponse, std::string>;

// `path` is a view held across the await, so its characters must outlive the task; the callers
// pass string literals.
veltra::Task<Answer> post(std::string_view path, json body) {
  auto sent = co_await api::send_authorized_outcome(
      api::json_call(api::HttpMethod::Post, api::api_url(path), body), api::ObserveSend::Yes);
  // The outer layer fails when the request was never sent, the inner one when the transport
  // failed. A status such as 500 passes both and is returned as an answer.
  if (!sent) {
    if (sent.error().kind == api::ApiError::Kind::SignedOut)
      co_return std::unexpected(std::string(kSignInRequired));
    co_return std::unexpected(fmt::format("network: request refused before sending ({})", path));
  }
  if (!*sent) co_return std::unexpected(fmt::format("network: {}", sent->error().message));
  co_return std::move(**sent);
}

std::string own_account_id() { return identity::session_or_me_account_id().value_or(""); }

// The 2xx body read by `parse`, else the refusal's text.
template <typename Parse>
auto read_answer(api::HttpResponse response, CallRequest request, Parse parse)
    -> std::expected<typename decltype(parse(std::string_view()))::value_type, std::string> {
  // Copied before the response is moved away on the next step, because the refusal text needs both
  // the status and the body.
  const std::uint16_t status = response.status;
  std::string body = response.body;
  auto accepted = api::accept_answer(std::move(response), api::Gate::Skip);
  if (!accepted) return std::unexpected(refusal_text(request, status, body, own_account_id()));
  auto record = parse(*accepted);
  if (!record) return std::unexpected(fmt::format("parse: {}", record.error()));
  return std::move(*record);
}

// `token` is read when the request is asked for, not when its task first
// runs: an end asked for as the user signs out still reaches the service.
veltra::Task<void> post_best_effort(std::optional<std::string> token, std::string_view path, json body,
                                    std::string_view failure) {
  if (!token) co_return;  // no session: nothing is sent
  auto sent = co_await api::send_with_token(api::json_call(api::HttpMethod::Post, api::api_url(path), body),
                                            std::move(*token), api::ObserveSend::Yes);
  if (!sent) co_return;  // refused before sending
  // Only a transport failure is logged; an answer with an error status passes without a word.
  if (!*sent) veltra::log::logger("calls")->warn("{}: {}", failure, sent->error().message);
}

}  // namespace

veltra::Task<std::expected<StartCallResp, std::string>> request_start_call(std::string channel_id,
                                                                           calls::CallMode mode) {
  auto answer =
      co_await post("/v1/calls/start", {{"channel_id", channel_id}, {"kind", calls::call_mode_word(mode)}});
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  co_return read_answer(std::move(*answer), CallRequest::Start, parse_start_answer);
}

veltra::Task<std::expected<JoinOutcome, std::string>> request_join_call(std::string call_id) {
  auto answer = co_await post("/v1/calls/join", {{"call_id", call_id}});
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  // Must come before the reading of refusals: every 409 becomes a RoomFull, with the default
  // numbers when the body holds no "(n/m)".
  if (answer->status == 409) co_return parse_room_full(answer->body);
  if (!answer->is_success()) {
    // An ended call is returned as a value, not as error text, so the caller can tell it from a
    // failed join.
    if (auto ended = call_ended_text(answer->body)) co_return CallAlreadyEnded{std::move(*ended)};
  }
  auto joined = read_answer(std::move(*answer), CallRequest::Join, parse_room_answer);
  if (!joined) co_return std::unexpected(std::move(joined.error()));
  co_return std::move(*joined);
}

veltra::Task<std::expected<FallbackResp, std::string>> request_fallback_to_relay(std::string call_id) {
  auto answer = co_await post("/v1/calls/fallback_sfu", {{"call_id", call_id}});
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  co_return read_answer(std::move(*answer), CallRequest::Fallback, parse_room_answer);
}

// A plain function, not a coroutine, so `auth_token()` runs during the call itself. Turning it
// into a coroutine would move the token read into the task.
veltra::Task<void> post_call_answer(std::string call_id) {
  return post_best_effort(api::auth_token(), "/v1/calls/answer", {{"call_id", std::move(call_id)}},
                          "POST /calls/answer failed (best-effort \u2014 server sweep is the backstop)");
}

veltra::Task<void> post_call_end(std::string call_id, std::string reason,
                                 std::optional<std::uint64_t> duration_secs) {
  json body = {{"call_id", std::move(call_id)}, {"reason", std::move(reason)}};
  // Tests whether a duration was given, not its value, so a call of 0 seconds still sends the
  // member, and without one the member is left out instead of being null.
  if (duration_secs) body["duration_secs"] = *duration_secs;
  return post_best_effort(api::auth_token(), "/v1/calls/end", std::move(body),
                          "POST /calls/end failed (best-effort \u2014 server sweep is the backstop)");
}

}  // namespace tavik::calls_api
