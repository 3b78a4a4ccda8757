#pragma once
// The own account record: GET /v1/me, stored as MeResp under "app.chat.me",
// and the local state derived from it in the same pass (profile revision,
// birthday, device time zone). Main thread only.

#include <optional>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {

// Whether this run already started the automatic time-zone set-up.
inline veltra::GlobalSignal<bool> TIMEZONE_AUTOSET_ATTEMPTED{[] { return false; }};

// The stored layout of an answer: strings only when not empty, numbers only
// when not zero, the moderation sub-record always (all false when absent).
MeResp me_resp_from_response(const MeResponse& answer);

// None when signed out, on a transport failure, on a refusal (after the
// response gate) or when the answer does not decode.
veltra::Task<std::optional<MeResponse>> fetch_me();

// Runs fetch_me once, then clears the in-progress flag of the recovery hook.
veltra::Task<void> refresh_me_task();

// After the first success following a failed request: fetches the record
// when someone is signed in, none is cached and no refresh is running.
void fetch_me_recovery_hook();

// Detects the device offset in the page and, when there is one, sets it on
// the service.
veltra::Task<void> auto_timezone_task();

}  // namespace tavik::api
