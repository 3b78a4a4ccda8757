#pragma once
// Noticing when requests succeed again after a failure. The requests that
// use it pass each send's outcome through observe_send_result: a transport
// failure or a status outside 200 to 299 marks "the last request failed";
// the next 2xx answer clears the mark and runs the recovery hook once.

#include <functional>

#include "src/ui/chat_messages_api/http_exchange.h"

namespace tavik::api {

// Returns the outcome unchanged.
HttpOutcome observe_send_result(HttpOutcome outcome);

// The recovery hook: fetches the account record when the user is signed in
// and none is cached (its owner installs it at start-up). Main thread only.
void set_send_recovery_hook(std::function<void()> hook);

// Runs the recovery hook now, when one is installed: the realtime channel's
// reconnect snapshot is a success after a failure as well.
void on_connection_restored();

namespace testing {
// Clears the mark and the hook.
void reset_send_result();
}  // namespace testing

}  // namespace tavik::api
