#pragma once
// The own account record applied: each fetched record is stored as MeResp
// under "app.chat.me", and the local state derived from it follows in the
// same pass (profile fields, birthday, device time zone, the user-state
// pull). Main thread only.

#include <expected>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::me_sync {

// Whether this run already started the automatic time-zone set-up.
inline veltra::GlobalSignal<bool> TIMEZONE_AUTOSET_ATTEMPTED{[] { return false; }};

// Fetches the record and applies it. A failure leaves every state alone.
veltra::Task<std::expected<api::MeResponse, api::ApiError>> sync_me();

// Stores the record and derives the local state from it.
void apply_me(const api::MeResponse& answer);

// Runs sync_me once; nothing waits for it.
veltra::Task<void> refresh_me_task();

// Fetches the record when someone is signed in and none is cached, once per
// signed-in account: the recovery after a failed request, the realtime
// channel's Ready frame and the account screen call it. No retry: a failed
// fetch waits for the next account fetch made elsewhere.
void ensure_me_loaded();

namespace testing {
// Forgets that this account's one try was made.
void forget_me_load_attempt();
}  // namespace testing

// Detects the device offset in the page and, when there is one, sets it on
// the service.
veltra::Task<void> auto_timezone_task();

// Drops the own account's cached profiles and fetches the record again.
void invalidate_own_profile();

}  // namespace tavik::me_sync
