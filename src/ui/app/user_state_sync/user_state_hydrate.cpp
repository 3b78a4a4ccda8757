#include "src/ui/app/user_state_sync/user_state_hydrate.h"

#include <utility>

#include "src/ui/app/identity/identity.h"
#include "src/ui/app/user_state_sync/user_state_push.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/me_cache.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::user_state_sync {

namespace {

// One pull at a time: the me sync asks after every read of the account record.
veltra::GlobalState<bool> PULL_RUNNING;

}  // namespace

void start_user_state_hydrate() {
  if (USER_STATE_HYDRATED.read() || *PULL_RUNNING) return;
  auto account = identity::known_account_id();
  if (!account) return;
  *PULL_RUNNING = true;
  veltra::spawn_detached(hydrate_user_state(std::move(*account)));
}

void user_state_sync_effect() {
  if (*PULL_RUNNING) return;
  auto account = identity::known_account_id();
  if (!account) return;
  *PULL_RUNNING = true;
  veltra::spawn_detached(hydrate_user_state(std::move(*account)));
}

veltra::Task<void> hydrate_user_state(std::string account_id) {
  auto pulled =
      co_await api::send_for_status(api::get_call(api::api_url("/v1/me/state")), api::ObserveSend::Yes);
  *PULL_RUNNING = false;
  if (!pulled) co_return;
  // An answer for an account that is no longer signed in opens nothing.
  if (identity::known_account_id() != account_id) co_return;
  USER_STATE_HYDRATED.set(true);
  flush_deferred_user_state_push();
}

namespace testing {
bool user_state_pull_running() { return *PULL_RUNNING; }
}  // namespace testing

}  // namespace tavik::user_state_sync
