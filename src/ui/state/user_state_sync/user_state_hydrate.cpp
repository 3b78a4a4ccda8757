#include "src/ui/state/user_state_sync/user_state_hydrate.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/account/user_state_requests.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "src/ui/state/user_state_sync/user_state_records_hooks.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::user_state_sync {

namespace {

struct PullState {
  int running = 0;
  // A pull was applied for the signed-in account: until then nothing but a
  // pull opens the way for pushes.
  bool applied = false;
  veltra::TaskId retry = 0;  // the retry that waits, if one does
  std::int64_t retry_delay_ms = kPullRetryFirstMs;
};

veltra::GlobalState<PullState> PULLS;

// The account's waiting retries and grace timers: the account's reset ends
// them with it.
veltra::GlobalState<std::unique_ptr<veltra::TaskScope>> PULL_TIMERS{
    [] { return std::make_unique<veltra::TaskScope>(); }};

bool same_account(const std::optional<std::string>& account) {
  return account && identity::signed_in_account_id() == account;
}

veltra::Task<void> counted_pull(std::int64_t epoch);

// A failure that asking again can mend: the network, the server's trouble,
// an answer that did not read, a token that a renewal replaces. Signed out,
// a request refused as malformed or a missing route, and a refused account
// (the response gate's business) stay as they are.
bool may_pass(const api::ApiError& error) {
  using Kind = api::ApiError::Kind;
  return error.kind == Kind::Network || error.kind == Kind::Other || error.kind == Kind::MalformedResponse ||
         error.kind == Kind::Unauthorized;
}

// Counted as running from the moment it is asked for, not from its start.
void spawn_pull() {
  ++PULLS->running;
  identity::spawn_for_session(counted_pull(models::peek_session_epoch()));
}

veltra::Task<void> retry_first_pull(std::optional<std::string> account, std::int64_t delay_ms) {
  co_await veltra::sleep(delay_ms);
  PULLS->retry = 0;
  // A token renewal keeps the account: its pull is still owed.
  if (!same_account(account) || PULLS->applied || USER_STATE_HYDRATED.peek()) co_return;
  co_await hydrate_user_state(models::peek_session_epoch());
}

veltra::Task<void> counted_pull(std::int64_t epoch) {
  const std::optional<std::string> account = identity::signed_in_account_id();
  auto pulled = co_await api::fetch_user_state();
  // A reset during the request started a fresh count.
  PullState& state = *PULLS;
  state.running = std::max(0, state.running - 1);
  if (!models::is_session_epoch_current(epoch)) {
    // A token renewal moves the epoch but keeps the account: the answer
    // belongs to the old token, the pull is still owed. After a sign-out or
    // a switch the next account pulls for itself.
    if (same_account(account) && !USER_STATE_HYDRATED.peek() && state.running == 0) spawn_pull();
    co_return;
  }
  if (!pulled) {
    if (may_pass(pulled.error()) && !state.applied && state.retry == 0) {
      const std::int64_t delay = state.retry_delay_ms;
      state.retry_delay_ms = std::min(delay * 2, kPullRetryMaxMs);
      state.retry = (*PULL_TIMERS)->spawn(retry_first_pull(account, delay));
    }
    co_return;
  }
  if (const auto& apply = user_state_record_hooks().apply_snapshot) apply(*pulled);
  PullState& after = *PULLS;
  after.applied = true;
  after.retry_delay_ms = kPullRetryFirstMs;
  // Another pull got through: the waiting retry has nothing left to do.
  if (after.retry != 0) (*PULL_TIMERS)->cancel(std::exchange(after.retry, 0));
  USER_STATE_HYDRATED.set(true);
  flush_deferred_user_state_push();
  if (const auto& follow = user_state_record_hooks().after_pull) follow(epoch);
}

}  // namespace

void start_user_state_hydrate() {
  if (USER_STATE_HYDRATED.read() || PULLS->running > 0) return;
  if (!identity::signed_in_account_id()) return;
  spawn_pull();
}

void user_state_sync_effect() {
  if (!identity::signed_in_account_id()) return;
  USER_STATE_HYDRATED.set(false);
  spawn_pull();
  (*PULL_TIMERS)->spawn(hydrate_grace_timer(models::peek_session_epoch()));
}

veltra::Task<void> hydrate_user_state(std::int64_t epoch) {
  ++PULLS->running;
  return counted_pull(epoch);
}

veltra::Task<void> hydrate_grace_timer(std::int64_t epoch) {
  const std::optional<std::string> account = identity::signed_in_account_id();
  co_await veltra::sleep(kHydrateGraceMs);
  // A renewal moves the epoch but keeps the account, and what it allows.
  if (!models::is_session_epoch_current(epoch) && !same_account(account)) co_return;
  if (USER_STATE_HYDRATED.peek() || !PULLS->applied) co_return;
  USER_STATE_HYDRATED.set(true);
  flush_deferred_user_state_push();
}

namespace testing {
bool user_state_pull_running() { return PULLS->running > 0; }
}  // namespace testing

}  // namespace tavik::user_state_sync
