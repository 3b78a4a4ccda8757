#pragma once
// Sending to the moderation service with a bearer token the caller chooses
// (an appeal token outlives the session it came with). The URL must be https
// on a configured service host like every authenticated request; nothing
// goes anywhere else. No send-result observer, no response gate: the
// callers decide which answers pass the gate.

#include <expected>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/chat_messages_api/http_exchange.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "veltra/task.h"

namespace tavik::api {

// The answer of any status; SignedOut for an empty token, the refusal of
// refused_path_error for a URL off the hosts, Network in transport.
veltra::Task<std::expected<HttpResponse, ApiError>> send_with_bearer(ApiCall call, std::string token);

// Why a report or an appeal came back without the service's answer.
enum class SubmitFailure {
  NotSent,       // no token, reporter or target: nothing was sent
  Unreachable,   // no services directory, or a transport failure
  Refused,       // a refusal, or an answer that does not decode
  SessionEnded,  // a 403 that ended the session (the response gate's ban)
};

// Sends a report or an appeal and gives the body of a 2xx answer. With
// Gate::Pass a 403 passes the response gate first. `what` names it in logs.
veltra::Task<std::expected<std::string, SubmitFailure>> submit_to_moderation(ApiCall call, std::string token,
                                                                             Gate gate,
                                                                             std::string_view what);

}  // namespace tavik::api
