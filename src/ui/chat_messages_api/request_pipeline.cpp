/*
 * Carries an authenticated request from an ApiCall to a decoded answer through layered functions.
 * exchange_with_token makes the checks and the actual send; exchange_authorized wraps it with the
 * session's own token and drops answers that arrive after that session ended. Above them,
 * send_authorized folds transport failures into an ApiError, fetch_body turns a status into a body
 * or an error, and fetch_json and send_for_status build on that. Calls and tokens are moved down
 * the chain, so anything needed after the send is copied before it.
 */
#include "src/ui/chat_messages_api/request_pipeline.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/client_nonce.h"
#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/state/identity/session_scope.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::api {

namespace {

auto api_log() { return veltra::log::logger("api"); }

// Scheme, host and path: what a log line may show of a URL (queries can
// carry tokens).
std::string_view loggable(std::string_view url) { return url.substr(0, url.find('?')); }

// Requests that change nothing on the service although they are no GET.
bool is_declared_non_write(HttpMethod method, const ServiceUrl& target) {
  // Exempt whatever the method; the exemptions further down hold for POST alone.
  if (target.path.starts_with("/v1/le/")) return true;
  if (method != HttpMethod::Post) return false;
  if (target.path == "/v1/accounts/by-tavikaccountids" || target.path == "/v1/presence/batch") return true;
  // Checks the PIN of a sign-in that waits for it; an inspection resumed
  // with the PIN still owed needs it.
  if (target.path == "/v1/ocd/login-pin/verify") return true;
  // The path /session is exempt only on the accounts service's origin, so the origin is compared
  // too. If the configured accounts URL does not parse, nothing matches and the request counts as
  // a write.
  const std::optional<ServiceUrl> accounts = parse_service_url(accounts_url("/"));
  return accounts && target.origin == accounts->origin && target.path == "/session";
}

}  // namespace

// Answers for the method and URL alone, without asking whether an inspection is running;
// refuse_while_inspecting adds that condition.
bool is_refused_while_inspecting(HttpMethod method, std::string_view url) {
  if (method == HttpMethod::Get) return false;
  const std::optional<ServiceUrl> target = parse_service_url(url);
  if (!target) return false;  // refused by step 3 in any case
  return !is_declared_non_write(method, *target);
}

bool refuse_while_inspecting(HttpMethod method, std::string_view url) {
  // The mode is asked first, so outside an inspection no URL is parsed here.
  if (!le_mode::le_writes_refused() || !is_refused_while_inspecting(method, url)) return false;
  api_log()->warn("refused while inspecting: {} {}", method_name(method), loggable(url));
  return true;
}

// Appends without looking for an earlier content-type, so a call made by protobuf_call or
// json_call must not pass through here again.
ApiCall& set_protobuf_content_type(ApiCall& call) {
  call.headers.emplace_back("content-type", "application/x-protobuf");
  return call;
}

// Each call makes a new key and appends it. Running it again for a repeated send would present the
// same action to the service as a new one.
ApiCall& add_idempotency_key(ApiCall& call) {
  call.headers.emplace_back(kIdempotencyKeyHeader, models::new_client_nonce());
  return call;
}

ApiCall get_call(std::string url) { return ApiCall{HttpMethod::Get, std::move(url), {}, std::nullopt}; }

ApiCall protobuf_call(HttpMethod method, std::string url, const google::protobuf::MessageLite& record) {
  ApiCall call{method, std::move(url), {}, record.SerializeAsString()};
  set_protobuf_content_type(call);
  return call;
}

ApiCall json_call(HttpMethod method, std::string url, const nlohmann::json& value) {
  // dump() throws when a string in the value is not valid UTF-8, so text from outside has to be
  // valid before it gets here.
  ApiCall call{method, std::move(url), {{"content-type", "application/json"}}, value.dump()};
  return call;
}

veltra::Task<std::expected<HttpResponse, ApiError>> send_authorized(ApiCall call, ObserveSend observe) {
  auto sent = co_await send_authorized_outcome(std::move(call), observe);
  // Two layers can fail: the outer one holds a refusal or an ended session and is passed on as it
  // is, the inner one a transport failure. A timeout therefore becomes Network, and its text
  // survives only in the debug log.
  if (!sent) co_return std::unexpected(sent.error());
  if (!*sent) {
    api_log()->debug("transport failure: {}", sent->error().message);
    co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  }
  co_return std::move(**sent);
}

namespace {

// Steps 1 and 3 to 5 with the token in hand; the answer read whole, or
// handed to `sink` when there is one.
veltra::Task<std::expected<HttpOutcome, ApiError>> exchange_with_token(
    ApiCall call, std::string token, ObserveSend observe, std::shared_ptr<BodySink> sink,
    std::function<void(std::uint64_t)> received) {
  if (refuse_while_inspecting(call.method, call.url))
    co_return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
  // Reached with an empty token through send_with_token, whose caller supplies it, or when the
  // stored token is an empty string.
  if (token.empty()) co_return std::unexpected(ApiError::of(ApiError::Kind::SignedOut));
  // Has to come before the authorization header is added, as this check keeps the token from going
  // to another host. The warning names the method but not the URL.
  if (!is_service_url(call.url)) {
    api_log()->warn(
        "refused before sending: a {} to a URL off the service hosts or with a dot segment or raw special "
        "character",
        method_name(call.method));
    co_return std::unexpected(refused_path_error());
  }

  // The call is emptied into the request here; from this point on only `request` holds the URL and
  // headers.
  HttpRequest request{call.method,
                      std::move(call.url),
                      std::move(call.headers),
                      std::move(call.body),
                      service_hosts().test_ca_file,
                      call.keyed_in_body,
                      std::move(call.body_source)};
  request.paced = call.paced;
  request.headers.emplace_back("authorization", "Bearer " + token);
  api_log()->debug("{} {}", method_name(request.method), loggable(request.url));

  // A sink selects streaming, and `received` is used only then; without a sink the client returns
  // the answer whole.
  HttpOutcome outcome =
      sink ? co_await http_client()->stream(std::move(request), std::move(sink), std::move(received))
           : co_await http_client()->send(std::move(request));
  if (observe == ObserveSend::Yes) outcome = observe_send_result(std::move(outcome));
  co_return outcome;
}

// Steps 2 and 6 around the exchange.
veltra::Task<std::expected<HttpOutcome, ApiError>> exchange_authorized(
    ApiCall call, ObserveSend observe, std::shared_ptr<BodySink> sink,
    std::function<void(std::uint64_t)> received) {
  std::optional<std::string> token = auth_token();
  if (!token) co_return std::unexpected(ApiError::of(ApiError::Kind::SignedOut));
  // Taken before the first suspension, so that it names the session whose token is sent and not
  // one that began while the answer was on its way.
  const identity::SessionScope asked = identity::current_session_scope();
  // An owned copy, because loggable returns a view into call.url and the call is moved away in the
  // next statement.
  const std::string path(loggable(call.url));
  auto outcome = co_await exchange_with_token(std::move(call), std::move(*token), observe, std::move(sink),
                                              std::move(received));
  // Checked before the outcome is looked at, so an ended session gives SignedOut even where the
  // exchange itself failed or was refused.
  if (!identity::session_scope_holds(asked)) {
    // The session that asked has ended: its answer is no one's now.
    api_log()->info("answer dropped, its session ended: {}", path);
    co_return std::unexpected(ApiError::of(ApiError::Kind::SignedOut));
  }
  co_return outcome;
}

}  // namespace

veltra::Task<std::expected<HttpOutcome, ApiError>> send_authorized_outcome(ApiCall call,
                                                                           ObserveSend observe) {
  return exchange_authorized(std::move(call), observe, nullptr, {});
}

veltra::Task<std::expected<HttpOutcome, ApiError>> stream_authorized_outcome(
    ApiCall call, std::shared_ptr<BodySink> sink, std::function<void(std::uint64_t)> received) {
  // Streamed requests always have their outcome observed; the caller gets no choice.
  return exchange_authorized(std::move(call), ObserveSend::Yes, std::move(sink), std::move(received));
}

veltra::Task<std::expected<HttpOutcome, ApiError>> send_with_token(ApiCall call, std::string token,
                                                                   ObserveSend observe) {
  // Goes straight to the exchange and so skips the session check: the answer is delivered even if
  // the current session ends meanwhile.
  return exchange_with_token(std::move(call), std::move(token), observe, nullptr, {});
}

ApiError refusal_error(const HttpResponse& response) {
  // The gate sees the 403 before it is mapped, and the caller still receives the error for that
  // status.
  if (response.status == 403) intercept_ban_response(response);
  return api_error_for_status(response.status, response.body);
}

std::expected<std::string, ApiError> accept_answer(HttpResponse response, Gate gate) {
  if (response.is_success()) return std::move(response.body);
  // Skips only the gate: a 403 is still an error here, mapped from its status and body like any
  // other refusal.
  if (gate == Gate::Skip)
    return std::unexpected(api_error_for_status(response.status, std::move(response.body)));
  return std::unexpected(refusal_error(response));
}

veltra::Task<std::expected<void, ApiError>> send_for_status(ApiCall call, ObserveSend observe, Gate gate) {
  // Fetches the body and discards it, so the refusal handling stays in one place.
  auto body = co_await fetch_body(std::move(call), observe, gate);
  if (!body) co_return std::unexpected(std::move(body.error()));
  co_return std::expected<void, ApiError>{};
}

veltra::Task<std::expected<std::string, ApiError>> fetch_body(ApiCall call, ObserveSend observe, Gate gate) {
  auto answer = co_await send_authorized(std::move(call), observe);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  co_return accept_answer(std::move(*answer), gate);
}

veltra::Task<std::expected<nlohmann::json, ApiError>> fetch_json(ApiCall call, ObserveSend observe,
                                                                 Gate gate) {
  auto body = co_await fetch_body(std::move(call), observe, gate);
  if (!body) co_return std::unexpected(std::move(body.error()));
  // Runs only on a 2xx body. An empty one is not valid JSON and ends as MalformedResponse, so a
  // call whose success has no body belongs in send_for_status.
  auto value = models::parse_json_strict(*body);
  if (!value) {
    api_log()->debug("malformed JSON answer: {}", value.error());
    co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  }
  co_return std::move(*value);
}

// BadRequest with an empty text, as no server answer exists to quote; the URL check in
// exchange_with_token reports the same error.
ApiError refused_path_error() { return ApiError::bad_request(""); }

}  // namespace tavik::api
