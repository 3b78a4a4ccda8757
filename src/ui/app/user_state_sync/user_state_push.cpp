#include "src/ui/app/user_state_sync/user_state_push.h"

#include "src/models/session_epoch.h"
#include "src/ui/app/user_state_sync/user_state_hydrate.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::user_state_sync {

namespace {

struct PushState {
  bool scheduled = false;  // a push is waiting out its delay
  bool owed = false;       // asked for before the pull was applied
  std::size_t due = 0;
};

veltra::GlobalState<PushState> USER_STATE_PUSH;

veltra::Task<void> push_user_state(std::int64_t epoch) {
  co_await veltra::sleep(kUserStatePushDelayMs);
  // Read again after the wait: a sign-out meanwhile gave a fresh state.
  USER_STATE_PUSH->scheduled = false;
  if (!models::is_session_epoch_current(epoch)) co_return;
  ++USER_STATE_PUSH->due;
}

}  // namespace

void schedule_user_state_push() {
  PushState& state = *USER_STATE_PUSH;
  if (!USER_STATE_HYDRATED.peek()) {
    state.owed = true;
    return;
  }
  if (state.scheduled) return;
  state.scheduled = true;
  veltra::spawn_detached(push_user_state(models::peek_session_epoch()));
}

void flush_deferred_user_state_push() {
  PushState& state = *USER_STATE_PUSH;
  if (!state.owed) return;
  state.owed = false;
  schedule_user_state_push();
}

namespace testing {
std::size_t user_state_pushes_due() { return USER_STATE_PUSH->due; }
}  // namespace testing

}  // namespace tavik::user_state_sync
