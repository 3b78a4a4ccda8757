#pragma once
// Sending to the moderation service with a bearer token the caller chooses
// (an appeal token outlives the session it came with). The URL must be https
// on a configured service host like every authenticated request; nothing
// goes anywhere else. No send-result observer, no response gate: the
// callers decide which answers pass the gate.

#include <expected>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/chat_messages_api/http_exchange.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "veltra/task.h"

namespace tavik::api {

// The answer of any status; SignedOut for an empty token, the refusal of
// refused_path_error for a URL off the hosts, Network in transport.
veltra::Task<std::expected<HttpResponse, ApiError>> send_with_bearer(ApiCall call, std::string token);

}  // namespace tavik::api
