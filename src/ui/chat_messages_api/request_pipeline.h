#pragma once
// The pipeline of one authenticated request, shared by every request
// function of the service API client:
//
//   1. while inspecting, a write (any method but GET) -> Forbidden, nothing
//      sent and its path logged, unless it is no write: a path under
//      /v1/le/, a POST lookup (accounts by id, the presence batch), the
//      login PIN check or the accounts service's session renewal. A backstop
//      only: each write path refuses or skips on its own first, and a queue
//      keeps its entry. A request the page sends itself with the session's
//      token asks refuse_while_inspecting before its script runs.
//   2. auth_token; none -> SignedOut, nothing sent
//   3. the URL: https on a configured service host with a plain target,
//      else refused before sending (the token goes nowhere else)
//   4. the shared client, the method, "authorization: Bearer <token>",
//      the body with its content type
//   5. send; the outcome passes observe_send_result where asked
//   6. the session that asked has ended meanwhile (sign-out, ban, another
//      account; identity/session_scope.h) -> SignedOut, the answer dropped;
//      transport failure -> Network
//   7. 2xx -> the body decodes into the answer's record, or MalformedResponse
//   8. 403 -> the response gate (unless the caller skips it), then Forbidden
//   9. 400 BadRequest(body), 401 Unauthorized, 404 NotFound, else Other
//
// Nothing here retries, waits or backs off. The token is never logged.
//
// A request function returns what the server said, as a record; the module
// that owns the state it feeds applies it. A request module writes only the
// caches whose keys it owns and the response gate's notice state.

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/http_exchange.h"
#include "veltra/task.h"

namespace tavik::api {

struct ApiCall {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HeaderList headers;
  std::optional<std::string> body;
  // The service de-duplicates this write on a key in its body (HttpRequest).
  bool keyed_in_body = false;
  // A body made as it is sent, in place of `body` (HttpRequest).
  std::shared_ptr<BodySource> body_source = nullptr;
  // Bounded by its pace, not its length (HttpRequest).
  bool paced = false;
};

// Adds "content-type: application/x-protobuf".
ApiCall& set_protobuf_content_type(ApiCall& call);

// A GET of `url`, without a body.
ApiCall get_call(std::string url);

// A call carrying `record` encoded as protobuf, or `value` written as JSON.
ApiCall protobuf_call(HttpMethod method, std::string url, const google::protobuf::MessageLite& record);
ApiCall json_call(HttpMethod method, std::string url, const nlohmann::json& value);

// Adds a fresh idempotency key: one per user action, made before its first
// send, so that the client's own re-send after a dropped connection carries
// the same key and the service does not carry the action out twice.
ApiCall& add_idempotency_key(ApiCall& call);

enum class ObserveSend { Yes, No };

// Step 1's list: whether `method` on `url` is a write the pipeline refuses
// while inspecting.
bool is_refused_while_inspecting(HttpMethod method, std::string_view url);

// Step 1 as it stands now: true, and the path logged, when `method` on `url`
// is refused. A request a page script sends itself with the session's token
// (the photo normalisation of an upload's preparation, the file viewer's
// conversion) asks it too, and then runs no script.
bool refuse_while_inspecting(HttpMethod method, std::string_view url);

// Steps 1 to 6: the answer of any status, or SignedOut, BadRequest (refused
// before sending: a URL outside the service hosts or with a target that is
// not plain) or Network.
veltra::Task<std::expected<HttpResponse, ApiError>> send_authorized(ApiCall call, ObserveSend observe);

// Steps 1 to 5 with a transport failure kept as the client reported it, for
// callers that show its text.
veltra::Task<std::expected<HttpOutcome, ApiError>> send_authorized_outcome(ApiCall call, ObserveSend observe);

// Steps 1 to 6 with the answer's body handed to `sink` as it arrives
// (HttpClient::stream): the outcome's body stays empty, and `received` runs
// on the main thread with the count of body bytes taken so far.
veltra::Task<std::expected<HttpOutcome, ApiError>> stream_authorized_outcome(
    ApiCall call, std::shared_ptr<BodySink> sink, std::function<void(std::uint64_t)> received);

// The same with a bearer token the caller holds (an appeal token outlives
// its session): SignedOut for an empty token.
veltra::Task<std::expected<HttpOutcome, ApiError>> send_with_token(ApiCall call, std::string token,
                                                                   ObserveSend observe);

// Steps 8 and 9 for an answer outside 200 to 299.
ApiError refusal_error(const HttpResponse& response);

// Whether a refusal passes the response gate (step 8). A few requests keep
// their 403 to themselves.
enum class Gate { Pass, Skip };

// Steps 7 to 9 for an answer in hand, for callers that give a status of
// their own meaning first: the body of a 2xx, else the refusal's error.
std::expected<std::string, ApiError> accept_answer(HttpResponse response, Gate gate = Gate::Pass);

// A 2xx body as a protobuf record; MalformedResponse when it does not decode.
template <typename Record>
std::expected<Record, ApiError> decode_record(const std::string& body) {
  Record record;
  if (!record.ParseFromString(body)) return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  return record;
}

// Steps 1 to 9 for an answer whose body is not read.
veltra::Task<std::expected<void, ApiError>> send_for_status(ApiCall call, ObserveSend observe,
                                                            Gate gate = Gate::Pass);

// Steps 1 to 9 up to the body of a 2xx, for answers read by a parser of
// their own.
veltra::Task<std::expected<std::string, ApiError>> fetch_body(ApiCall call, ObserveSend observe,
                                                              Gate gate = Gate::Pass);

// Steps 1 to 9 with a JSON answer, parsed strictly (a member named twice is
// MalformedResponse).
veltra::Task<std::expected<nlohmann::json, ApiError>> fetch_json(ApiCall call, ObserveSend observe,
                                                                 Gate gate = Gate::Pass);

// Steps 1 to 9 with a protobuf answer.
template <typename Record>
veltra::Task<std::expected<Record, ApiError>> fetch_record(ApiCall call, ObserveSend observe,
                                                           Gate gate = Gate::Pass) {
  auto body = co_await fetch_body(std::move(call), observe, gate);
  if (!body) co_return std::unexpected(std::move(body.error()));
  co_return decode_record<Record>(*body);
}

// What a request function reports when format_path refused a parameter.
ApiError refused_path_error();

}  // namespace tavik::api
