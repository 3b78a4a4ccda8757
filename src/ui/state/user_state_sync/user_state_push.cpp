#include "src/ui/state/user_state_sync/user_state_push.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/account/user_state_requests.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_records_hooks.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"
#include "wire/frame_senders.h"

namespace tavik::user_state_sync {

namespace {

struct PushState {
  bool scheduled = false;  // a push is waiting out its delay
  bool owed = false;       // asked for before the pull was applied, or failed
  std::size_t due = 0;
  int sending = 0;  // requests on their way
};

veltra::GlobalState<PushState> USER_STATE_PUSH;

bool still_signed_in_as(const std::string& account) {
  return !account.empty() && identity::signed_in_account_id() == account;
}

}  // namespace

veltra::Task<void> push_user_state(std::int64_t epoch, std::string account) {
  co_await veltra::sleep(kUserStatePushDelayMs);
  // Read again after the wait: a sign-out meanwhile gave a fresh state.
  USER_STATE_PUSH->scheduled = false;
  if (!models::is_session_epoch_current(epoch)) {
    // A renewed token is the same account: its change still has to go out.
    if (still_signed_in_as(account)) schedule_user_state_push();
    co_return;
  }
  // An inspection keeps the push owed until it ends.
  if (le_mode::le_writes_refused()) {
    USER_STATE_PUSH->owed = true;
    co_return;
  }
  ++USER_STATE_PUSH->due;
  const auto& encode = user_state_record_hooks().encode_snapshot;
  if (!encode) co_return;
  ++USER_STATE_PUSH->sending;
  auto sent = co_await api::post_user_state(encode());
  // A reset during the request started a fresh count.
  USER_STATE_PUSH->sending = std::max(0, USER_STATE_PUSH->sending - 1);
  if (!models::is_session_epoch_current(epoch) && !still_signed_in_as(account)) co_return;
  if (!sent) {
    USER_STATE_PUSH->owed = true;
    co_return;
  }
  wire::send_user_state_changed_frame();
}

void schedule_user_state_push() {
  PushState& state = *USER_STATE_PUSH;
  if (!USER_STATE_HYDRATED.peek() || le_mode::le_writes_refused()) {
    state.owed = true;
    return;
  }
  if (state.scheduled) return;
  state.scheduled = true;
  // Signed out, the request finds no token and the push is owed.
  identity::spawn_for_session(
      push_user_state(models::peek_session_epoch(), identity::signed_in_account_id().value_or("")));
}

void flush_deferred_user_state_push() {
  PushState& state = *USER_STATE_PUSH;
  if (!state.owed) return;
  state.owed = false;
  schedule_user_state_push();
}

namespace testing {
std::size_t user_state_pushes_due() { return USER_STATE_PUSH->due; }
bool user_state_push_owed() { return USER_STATE_PUSH->owed; }
bool user_state_push_pending() { return USER_STATE_PUSH->scheduled || USER_STATE_PUSH->sending > 0; }
}  // namespace testing

}  // namespace tavik::user_state_sync
