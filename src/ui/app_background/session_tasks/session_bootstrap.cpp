#include "src/ui/app_background/session_tasks/session_bootstrap.h"

#include <string>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/app_background/session_tasks/session_refresh.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/dm_channels_api/dm_channel_list.h"
#include "src/ui/dm_channels_api/dm_follow_up_queue.h"
#include "src/ui/dm_channels_api/merge_received_dm_channels.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/economy/economy_fetches.h"
#include "src/ui/state/group_lifecycle/group_sync.h"
#include "src/ui/state/identity/session_scope.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/me_sync/account_changes.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/hook_registry.h"

namespace tavik::session_tasks {

namespace {

// Installed once by the wiring root; not per account.
SessionSyncHooks& hooks() {
  static SessionSyncHooks installed;
  return installed;
}

bool blank(const std::string& text) { return models::trim_white_space(text).empty(); }

bool needs_onboarding(const api::MeResponse& me) { return blank(me.phone()) || blank(me.display_name()); }

veltra::Task<void> merge_server_dm_channels() {
  auto summaries = co_await dm_channels_api::fetch_dm_channel_list();
  if (summaries) dm_channels_api::merge_received_dm_channels(std::move(*summaries));
  // The first pages that an earlier run did not get to.
  dm_channels_api::resume_owed_dm_history();
}

// What this device knows of the own profile that the service lacks.
veltra::Task<void> offer_own_phone_and_username() {
  auto cached = local_store::load_cached_me();
  if (!cached) co_return;
  const profile::OwnProfile own = profile::load_own_profile();
  if (blank(cached->phone()) && own.phone.is_value()) co_await me_sync::change_phone(own.phone.text);
  if (blank(cached->username()) && own.username.is_value()) co_await me_sync::set_username(own.username.text);
}

}  // namespace

void install_session_sync_hooks(SessionSyncHooks installed) { hooks() = std::move(installed); }

const SessionSyncHooks& session_sync_hooks() { return hooks(); }

VELTRA_REGISTER_HOOKS(SessionSyncHooks, &hooks(), sync_self_notes, spawn_pending_group_creates);

veltra::Task<void> session_task() {
  co_await ensure_fresh_session_async();
  if (!api::auth_token()) co_return;
  // The passes below are one session's: the host that starts this at launch
  // outlives a sign-out, and once the session ends nothing further is asked
  // under the next account's bearer on the first one's behalf.
  const identity::SessionScope started = identity::current_session_scope();
  const auto ended = [&started] { return !identity::session_scope_holds(started); };

  auto me = co_await me_sync::sync_me();
  if (ended()) co_return;
  if (me && !le_mode::LE_SESSION_ACTIVE.peek() && needs_onboarding(*me))
    ui_flags::ONBOARDING_REQUEST.set(true);

  co_await economy::fetch_brainrot_inventory();
  if (ended()) co_return;
  co_await economy::fetch_wallet_balance();
  if (ended()) co_return;

  if (hooks().sync_self_notes) co_await hooks().sync_self_notes();
  if (ended()) co_return;

  co_await merge_server_dm_channels();
  if (ended()) co_return;

  co_await offer_own_phone_and_username();
  if (ended()) co_return;

  co_await group_lifecycle::refresh_my_groups();
  if (ended()) co_return;
  // The own roles decide which channels the chat list may show; the member
  // roles are not kept across runs, so each group's are read once a run.
  for (const wire::UserGroupRecord& group : groups_api::USER_GROUPS.peek())
    channel_service::refresh_member_roles(group.id(), false);
  if (hooks().spawn_pending_group_creates) hooks().spawn_pending_group_creates();
}

}  // namespace tavik::session_tasks
