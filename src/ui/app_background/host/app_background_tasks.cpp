#include "src/ui/app_background/host/app_background_tasks.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client_store/store_ready.h"
#include "src/models/session_epoch.h"
#include "src/oauth_deeplink/callback_reader.h"
#include "src/oauth_deeplink/deep_link.h"
#include "src/oauth_deeplink/oauth_callback_listener.h"
#include "src/ui/app_background/background_loops/outbox_loops.h"
#include "src/ui/app_background/background_loops/utc_day.h"
#include "src/ui/app_background/cache_eviction/prune_client_caches.h"
#include "src/ui/app_background/host/group_link_join.h"
#include "src/ui/app_background/host/screen_gates.h"
#include "src/ui/app_background/page_guards/page_guards.h"
#include "src/ui/app_background/session_tasks/identity_resolve.h"
#include "src/ui/app_background/session_tasks/le_sign_in_tasks.h"
#include "src/ui/app_background/session_tasks/oauth_callback_finish.h"
#include "src/ui/app_background/session_tasks/saved_messages_bootstrap.h"
#include "src/ui/app_background/session_tasks/session_bootstrap.h"
#include "src/ui/app_background/session_tasks/session_refresh.h"
#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_credit.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/contact_card/friend_state/friend_actions.h"
#include "src/ui/contact_card/friend_state/friendship_rehydrate.h"
#include "src/ui/contact_sync/contacts_changed_hook.h"
#include "src/ui/contact_sync/contacts_poll.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/groups_api/group_photo_seed.h"
#include "src/ui/settings/ocd_easy_on_brain/login_pin_sync.h"
#include "src/ui/state/group_link_open/pending_group_link_slug.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_scope.h"
#include "src/ui/state/media_cache/media_cache_evict.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/tz_detect/country_detect.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "wire/outbound_frames.h"

namespace tavik::app_background {

namespace {

using app::AppScreen;

// A task of the host: started in its first render, cancelled at unmount.
template <typename F>
void use_task(F start) {
  veltra::use_hook([&start] {
    veltra::spawn(start());
    return true;
  });
}

// An effect that reads no signal runs once per mount.
void use_once(std::function<void()> fn) { veltra::use_effect(std::move(fn)); }

// The work that uses the session: the loops, the sync pass, the screen gates
// past sign-in and the realtime channel. Mounted while no login PIN is
// outstanding, so a session whose PIN was not checked on this device is used
// by nothing but the PIN check; it starts (again) once the PIN passes.
veltra::Element SessionWork(const AppBackgroundTasksProps& props) {
  const auto screen = props.screen;
  const auto lootbox_count = props.lootbox_count;
  // The session the lobby location was checked for: the host outlives
  // sign-out, and each account signed in gets its own check (a renewal of
  // the session is the same session).
  auto lobby_location_checked = veltra::use_signal(std::optional<identity::SessionScope>());

  // The hooks in the order the loops and gates depend on: tasks start in
  // this order, then the effects run in this order.
  veltra::use_effect([screen] { onboarding_gate(screen); });
  veltra::use_effect([screen] { open_birthday_settings_effect(screen); });
  // DM routes name a peer by its friend-graph handle: pull the graph once
  // the session is readable.
  use_task([]() -> veltra::Task<void> {
    co_await app_client_store::wait_store_ready();
    co_await friend_state::force_friendship_state_rehydrate(models::peek_session_epoch());
  });
  // A failed friend action says why.
  veltra::use_effect(friend_state::toast_friend_action_error);
  use_task([] { return contact_sync::contacts_poll_task(); });
  // A session change after the mount wakes the poll, which reads the address
  // book for an account signed in since its last read. (A wake at the mount
  // would start a second upload of the queue while the first one runs.)
  auto poll_woken_at = veltra::use_signal([] { return models::peek_session_epoch(); });
  veltra::use_effect([poll_woken_at] {
    const std::int64_t epoch = models::session_epoch();
    if (poll_woken_at.peek() == epoch) return;
    poll_woken_at.set(epoch);
    contact_sync::contacts_poll_wake().notify();
  });
  use_task([] { return session_tasks::identity_resolve_task(); });
  // The pull re-runs when the flag changes and, while the state is not
  // hydrated, at every session change: a failed pull, or the next account
  // signing in to this window, pulls again.
  veltra::use_effect([] {
    if (!user_state_sync::USER_STATE_HYDRATED.read()) models::session_epoch();
    user_state_sync::start_user_state_hydrate();
  });
  use_once([] { veltra::spawn(session_tasks::saved_messages_bootstrap_task()); });
  veltra::use_effect(groups_api::seed_group_photos_effect);
  use_once([] { veltra::spawn(session_tasks::session_task()); });
  use_once([] { veltra::spawn(session_tasks::resume_le_session_on_boot()); });
  veltra::use_effect([] {
    models::session_epoch();
    veltra::spawn(session_tasks::complete_le_login_pending());
  });
  // A login-PIN change the service did not take yet goes out once someone is
  // signed in, so sign-in never checks an old PIN.
  veltra::use_effect([] {
    models::session_epoch();
    if (identity::session_or_me_account_id()) ocd_easy_on_brain::send_owed_login_pin();
  });
  // Live from the first second: the channel opens as soon as a session is in
  // place (at start and after every sign-in), not at the first frame sent.
  // Sign-out closes it.
  veltra::use_effect([] {
    models::session_epoch();
    if (identity::session_or_me_account_id()) wire::open_realtime_channel();
  });
  // The account's cloud archives, once a session is in place (at start and
  // after every sign-in): the sign-out emptied the device's index of them.
  veltra::use_effect([] {
    models::session_epoch();
    if (identity::session_or_me_account_id()) veltra::spawn(archive_cloud::list_account_cloud_archives());
  });
  // The account's own country for Add Friend, once a session is in place:
  // the sign-out forgot it with the rest of the account.
  veltra::use_effect([] {
    models::session_epoch();
    if (identity::session_or_me_account_id()) veltra::spawn(tz_detect::detect_home_country());
  });
  use_once([] {
    veltra::spawn(archive_cloud::sync_unsynced_archives());
    veltra::spawn(tz_detect::detect_country_code());
  });
  use_task([] { return session_tasks::session_heartbeat_task(); });
  use_task([] { return background_loops::outbox_drain_loop(); });
  use_task([] { return background_loops::outbox_resume_listener(); });
  use_task([] { return api::profile_prefetch_task(); });
  veltra::use_effect([screen, lobby_location_checked] {
    screen.read();
    models::session_epoch();
    if (!identity::session_or_me_account_id()) return;
    if (const auto& checked = lobby_location_checked.peek();
        checked && identity::session_scope_holds(*checked))
      return;
    lobby_location_checked.set(identity::current_session_scope());
    if (!lobby_location::load_lobby_location()) veltra::spawn(lobby_location::lobby_location_task());
  });
  use_once([lootbox_count] { lootbox::lootbox_credit_step(lootbox_count); });
  use_task([lootbox_count] { return lootbox::lootbox_credit_task(lootbox_count); });
  use_task([lootbox_count] { return lootbox::lootbox_balance_task(lootbox_count); });
  veltra::use_effect([screen] { spawn_group_link_join_task(screen); });
  return veltra::empty();
}

}  // namespace

veltra::Element AppBackgroundTasks(const AppBackgroundTasksProps& props) {
  const auto screen = props.screen;
  const auto utc_day = props.utc_day_start;
  auto pending_callback_url = veltra::use_signal(std::string());
  auto pending_group_link = veltra::use_signal(std::string());

  // What needs no session: the page guards, the gates that lead to sign-in,
  // the UTC day and the URLs the desktop hands over.
  use_once([] {
    auto channel = veltra::evaluate(page_guards::kImageGuardScript);
    veltra::spawn(media_cache::media_cache_evict_task(std::move(channel)));
  });
  use_once([] { veltra::evaluate(page_guards::kDragScrollScript); });
  veltra::use_effect([screen] { archive_import_gate(screen); });
  veltra::use_effect([screen] { sign_in_request_gate(screen); });
  use_once([] { cache_eviction::prune_client_caches(); });
  use_task([utc_day] { return background_loops::utc_midnight_task(utc_day); });
  oauth_deeplink::use_deep_link_handler(pending_callback_url, pending_group_link);
  use_task([pending_callback_url] {
    return oauth_deeplink::install_oauth_callback_listener(pending_callback_url);
  });
  veltra::use_effect([pending_callback_url] {
    std::string url = pending_callback_url.read();
    if (url.empty()) return;
    veltra::spawn(session_tasks::finish_oauth_callback(
        oauth_deeplink::build_callback_reader_script(url, api::accounts_url("/auth/session"))));
    pending_callback_url.set(std::string());
  });
  veltra::use_effect(
      [pending_group_link] { group_link_open::consume_pending_group_link(pending_group_link); });
  if (session::read_login_pin_outstanding()) return veltra::empty();
  return veltra::component(SessionWork, props);
}

}  // namespace tavik::app_background
