#pragma once
// The five call service requests: POSTs with a JSON body to the chat API,
// with the signed-in user's bearer token. Nothing here retries.
//
// Awaited (start, join, fallback) answer a record or an error text:
//   no session                  "Sign in required." (nothing sent)
//   transport failure           "network: <the client's text>"
//   2xx that does not read      "parse: <the reader's text>"
//   any other status            refusal_text (call_answers.h)
// A join's 409 is read first, as a full room.
//
// Best effort (answer, end): sent once with a token, nothing without one;
// the answer is ignored and a transport failure only logged.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/ui/calls/call_state.h"
#include "src/ui/calls_api/call_answers.h"
#include "veltra/task.h"

namespace tavik::calls_api {

inline constexpr std::string_view kSignInRequired = "Sign in required.";

// {"channel_id": …, "kind": the mode's word}.
veltra::Task<std::expected<StartCallResp, std::string>> request_start_call(std::string channel_id,
                                                                           calls::CallMode mode);

// A join found the call over: the end text.
struct CallAlreadyEnded {
  std::string text;
  bool operator==(const CallAlreadyEnded&) const = default;
};
using JoinOutcome = std::variant<JoinResp, calls::RoomFull, CallAlreadyEnded>;

veltra::Task<std::expected<JoinOutcome, std::string>> request_join_call(std::string call_id);

veltra::Task<std::expected<FallbackResp, std::string>> request_fallback_to_relay(std::string call_id);

veltra::Task<void> post_call_answer(std::string call_id);

// `reason`: "hangup", "no_answer", "declined" or "failed"; a call that
// connected also says how long it lasted here ("duration_secs"), so the
// service need not guess it from when it heard of the answer and the end.
// Both best-effort posts take the access token as they are called, so an end
// asked for just before a sign-out is still sent.
veltra::Task<void> post_call_end(std::string call_id, std::string reason,
                                 std::optional<std::uint64_t> duration_secs = std::nullopt);

}  // namespace tavik::calls_api
