/*
 * Connects modules that do not call each other directly by handing plain functions and small
 * adapting lambdas to the setters of the lower layers. Each install function builds its set of
 * callables locally and gives it away whole, so a member left unset here stays empty for its
 * caller. wire_application runs them one after another on the main thread, with the user-state
 * records first and the loops last, because a running loop may reach any hook. Several sets share
 * one target on purpose: user-state pushes go through one schedule, and the self-notes sync of the
 * session tasks is the one the catch-up holds.
 */
#include "src/ui/app/wiring.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "client_store/store_health.h"
#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "config/app_config.h"
#include "src/ui/app/shell_handlers.h"
#include "src/ui/app_background/session_tasks/session_bootstrap.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/call_runtime/realtime_channel.h"
#include "src/ui/calls/call_log/append_call_log.h"
#include "src/ui/calls/join_call.h"
#include "src/ui/calls/start_call.h"
#include "src/ui/calls_api/call_requests.h"
#include "src/ui/chat_history_api/reaction_writes.h"
#include "src/ui/chat_list/channel_service/channel_operations.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/postability/postability.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/outbox_media_page.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/history_sync/chat_catch_up.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friendship_rehydrate.h"
#include "src/ui/groups_api/channel_profile.h"
#include "src/ui/home_feed/home_feed_hooks.h"
#include "src/ui/le_api/le_inspect.h"
#include "src/ui/media_upload/upload/outbox_upload.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "src/ui/settings/home_settings/group_rules/home_feed_filter.h"
#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"
#include "src/ui/settings/ocd_easy_on_brain/login_pin_sync.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/dm_inbound/accept_inbound_dm.h"
#include "src/ui/state/dm_inbound/dm_inbound_services.h"
#include "src/ui/state/dm_inbound/record_inbound_dm_message.h"
#include "src/ui/state/economy/economy_fetches.h"
#include "src/ui/state/economy/economy_refresh.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/home_notifications/desktop_notification.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/inbound_dm_records/known_dm_activity.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/me_sync/me_cache_bridge.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/self_notes_sync/self_notes_pull.h"
#include "src/ui/state/send_path_links/send_path_links.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/user_state_sync/records/user_state_records.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/main_thread.h"
#include "veltra/network_monitor.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "wire/outbound_frames.h"

namespace tavik::app {

namespace {

// Pause between the end of one page bridge and the install of the next. It also keeps the loop in
// start_loops from spinning when an install ends at once.
constexpr std::int64_t kPageBridgeRetryMs = 1'000;

// Providers that later work builds. A member named here stays empty (its
// caller skips it) unless marked partial; the wiring test holds this table
// to what is installed.
constexpr std::array<MissingProvider, 0> kMissing{};

void install_send_path() {
  api::SendPathServices services;
  services.show_toast = toast::show_toast;
  services.queue_refresh_tick = signal_queue::queue_refresh_tick;
  services.self_note_text_for = self_notes::self_note_text_for;
  services.update_self_note_text = self_notes::update_self_note_text;
  services.set_self_note_server_id = self_notes::set_self_note_server_id;
  services.mark_send_refused = conversation::mark_send_refused;
  services.settle_accepted_send = conversation::settle_accepted_elsewhere;
  // Has to run before the move below: afterwards services is moved from and can no longer be
  // filled here.
  link_send_path_neighbours(services);
  api::install_send_path_services(std::move(services));
}

// A backend given through the edges replaces the page's one entirely; nothing is merged. A test
// that sets only read_staged therefore runs without an upload.
void install_outbox_media(const WiringEdges& edges) {
  if (edges.outbox_media) {
    api::install_outbox_media_backend(*edges.outbox_media);
    return;
  }
  // The page's backend arrives as a value, so upload can be set on this copy before it is
  // installed.
  api::OutboxMediaBackend backend = api::page_outbox_media_backend();
  backend.upload = media_upload::upload_outbox_media;
  api::install_outbox_media_backend(std::move(backend));
}

void install_call_log() {
  calls::install_call_log_hooks(
      {.spawn_call_end = [](std::string call_id, std::string reason, std::optional<std::uint64_t> seconds) {
        // The strings are moved into the task's arguments because the request may still be running
        // after the caller has returned.
        veltra::spawn_detached(calls_api::post_call_end(std::move(call_id), std::move(reason), seconds));
      }});
}

void install_call_engine() {
  // Set ahead of the hooks below, which are what lets a call start, so that no call begins without
  // the configured host.
  call_engine::set_call_stun_host(config::app_config().calls.stun_host);
  calls::install_call_engine_hooks({.start_call = call_engine::start_call,
                                    .on_call_roster = call_engine::handle_call_roster,
                                    .on_call_frame = call_engine::handle_room_frame,
                                    .on_call_signal_frame = call_engine::handle_call_signal_frame,
                                    .on_realtime_reopened = call_engine::rejoin_relay_room});
  calls::install_call_join_hooks(
      {.spawn_join_call = [](std::string chat_id, std::string call_id, bool video) {
        // The label has to be made before the next statement, which moves chat_id away. Swapping
        // the two would look up a moved-from string.
        std::string title = call_engine::peer_label(chat_id, "Group call");
        // Only the video choice varies here; the first argument of call_mode_of is fixed to true
        // for every call joined through this hook.
        call_engine::spawn_join_call(std::move(call_id), std::move(chat_id), std::move(title),
                                     calls::call_mode_of(true, video));
      }});
  session::install_sign_out_hooks({.before_sign_out = call_engine::hang_up_before_sign_out});
}

void install_user_state() {
  // Before anything can ask for a push or a pull.
  user_state_sync::install_user_state_records();
}

void install_friendship() {
  api::FriendshipServices services;
  // Despite the member's name the result is an account id. The key is tried as it is first and
  // then as a name, so a caller may pass either. A profile without an account id counts as not
  // found, which keeps an empty string from being used as an id.
  services.profile_label_for = [](std::string_view key) -> std::optional<std::string> {
    auto profile = api::cached_profile(key);
    if (!profile) profile = api::cached_profile_by_name(key);
    if (!profile || profile->tavikaccountid().empty()) return std::nullopt;
    return profile->tavikaccountid();
  };
  services.account_display_name = member_names::account_display_name;
  // A missing profile, an unset field and an empty string all become nullopt, so a caller that
  // gets a value can rely on it being non-empty.
  services.cached_avatar_url = [](std::string_view account_id) -> std::optional<std::string> {
    auto profile = api::cached_profile(account_id);
    if (!profile || !profile->has_avatar_url() || profile->avatar_url().empty()) return std::nullopt;
    return profile->avatar_url();
  };
  // The third argument is left unnamed and not used: the notification is posted with nullopt in
  // its place. The display name is copied into a string because it arrives only as a view.
  services.show_desktop_notification = [](std::string_view text, std::string_view display_name,
                                          std::optional<std::string>) {
    home_notifications::show_desktop_notification(text, std::string(display_name), std::nullopt);
  };
  services.remove_pending_friend_request = friend_state::remove_pending_friend_request;
  services.mark_friend_deleted = friend_state::mark_friend_deleted;
  services.schedule_user_state_push = user_state_sync::schedule_user_state_push;
  services.request_friendship_rehydrate = friend_state::request_friendship_rehydrate;
  api::install_friendship_services(std::move(services));
  // The switches and the shell's contact routes push through the same schedule.
  app_switches::install_user_state_push(user_state_sync::schedule_user_state_push);
}

void install_catch_up() {
  history_sync::CatchUpServices services;
  services.sync_self_notes = self_notes::sync_self_notes;
  services.flush_deferred_user_state_push = user_state_sync::flush_deferred_user_state_push;
  services.account_display_name = member_names::account_display_name;
  services.queue_refresh_tick = signal_queue::queue_refresh_tick;
  services.known_dm_activity = inbound_dm_records::known_dm_activity;
  // The catch-up knows a display name, not a user name; the id keeps one record.
  services.deliver_inbound_dm = [](const history_sync::CaughtUpDm& dm) {
    // One message goes through both calls with the same chat and message id. For a caught-up
    // message 41 the wiring test expects one inbound message and one received channel whose last
    // message id is 41.
    dm_inbound::record_inbound_dm_message(dm.chat_id, dm.sender_name, "", dm.kind, dm.body, dm.message_id);
    dm_inbound::accept_inbound_dm(dm.chat_id, dm.sender_name, dm.kind, dm.body, dm.message_id);
  };
  history_sync::set_catch_up_services(std::move(services));
}

void install_dm_inbound() {
  dm_inbound::set_dm_inbound_services(
      {.is_self_account = chat_open::is_self_account,
       .lookup_dm_peer_account_number = chat_open::lookup_dm_peer_account_number});
}

void install_channel_visibility() {
  api::ChannelVisibilityServices services;
  services.can_view_channel = postability::can_view_channel;
  // Nothing is cut out of the id: the group is looked up, and the chat id itself is returned as
  // the second half. A channel c1 in group g1 gives the pair g1, c1; a chat that belongs to no
  // group gives nullopt.
  services.split_channel_chat_id =
      [](std::string_view chat_id) -> std::optional<std::pair<std::string, std::string>> {
    auto group = postability::group_of_channel(chat_id);
    if (!group) return std::nullopt;
    return std::pair{std::move(*group), std::string(chat_id)};
  };
  api::install_channel_visibility_services(std::move(services));
}

void install_le_mode() {
  le_mode::install_le_mode_hooks({.start_inspection_load =
                                      [](le_mode::LeInspectionState target, std::uint64_t generation) {
                                        return le_api::fetch_le_inspect(target.target_tavikaccountid(),
                                                                        generation);
                                      },
                                  .resume_writes =
                                      [] {
                                        // The owed user-state push is released first, directly in
                                        // this call. The two drains at the end are separate tasks,
                                        // so neither waits for the other.
                                        user_state_sync::flush_deferred_user_state_push();
                                        // The pin is sent only when an account id is known from
                                        // the session or the account record; the other steps run
                                        // without this check.
                                        if (identity::session_or_me_account_id())
                                          ocd_easy_on_brain::send_owed_login_pin();
                                        identity::spawn_for_session(api::drain_outbox());
                                        identity::spawn_for_session(api::drain_reaction_writes());
                                      }});
}

// The ids the Home feed filter keeps, in the chat list's order.
home_feed::KeptEntries kept_home_feed_entries(const std::vector<chat_list::ChatListEntry>& entries) {
  // The filter has its own entry type, so every field a rule looks at must be copied across here.
  // Some change their name on the way: unread becomes unread_count and own_flag becomes flag.
  std::vector<home_settings::HomeFeedCandidate> candidates;
  candidates.reserve(entries.size());
  for (const chat_list::ChatListEntry& entry : entries) {
    candidates.push_back({.id = entry.id,
                          .title = entry.title,
                          .preview = entry.preview,
                          .alt_account_key = entry.alt_account_key,
                          .related_accounts = entry.related_accounts,
                          .related_count = entry.related_count,
                          .unread_count = entry.unread,
                          .flag = entry.own_flag,
                          .is_group = entry.is_group});
  }
  // The shell keeps no per-chat flags of its own yet.
  const std::map<std::string, bool, std::less<>> shell_flags;
  // Both candidates and shell_flags are declared before the filter and so outlive it, however it
  // refers to them. The rules are peeked, which takes their present value without subscribing the
  // caller to later changes.
  home_settings::HomeFeedFilter filter(
      {.entries = candidates,
       .rules = home_settings::HOME_GROUP_RULES.peek(),
       .shell_flags = shell_flags,
       .is_blocked = [](std::string_view account_id) { return friend_state::is_blocked_user(account_id); }});
  // The filter hands out one entry per call until it has none left. With entries a, b and c, of
  // which the rules drop b, the result holds a and c.
  home_feed::KeptEntries kept;
  while (auto pick = filter.next_home_feed_entry()) kept.insert(std::move(pick->id));
  return kept;
}

void install_shell_handlers() {
  ShellHandlerHooks hooks;
  hooks.refresh_collectibles = economy::refresh_collectibles;
  // A reconnect and the friend actions refresh the economy the same way.
  economy::install_economy_refresh(economy::refresh_collectibles);
  // The task is created inside the lambda, so each call of the hook starts a new bootstrap rather
  // than reusing one made at wiring time.
  hooks.spawn_session_bootstrap = [] { identity::spawn_for_session(session_tasks::session_task()); };
  // A group's entry reopens on its channel list.
  hooks.reopenable_chat_list_entry =
      [](const std::string& chat_id) -> std::optional<std::pair<std::string, std::string>> {
    // Only a group that is still in the chat list can be reopened. A direct chat, or a group that
    // has left the list, gives nullopt.
    auto entry = chat_list::listed_chat_entry(chat_id);
    if (!entry || !entry->is_group) return std::nullopt;
    return std::pair{entry->id, entry->title};
  };
  install_shell_handler_hooks(std::move(hooks));
  session_tasks::SessionSyncHooks session_sync;
  // Whatever the catch-up holds for the self notes, so both run one sync.
  session_sync.sync_self_notes = []() -> veltra::Task<void> {
    // Looked up when the sync runs, not when the hook is installed, so services set later are
    // picked up. With an empty member the task simply finishes.
    if (const auto& sync = history_sync::catch_up_services().sync_self_notes) co_await sync();
  };
  session_sync.spawn_pending_group_creates = [] {
    identity::spawn_for_session(group_lifecycle::retry_pending_group_creates());
  };
  session_tasks::install_session_sync_hooks(std::move(session_sync));
  // Channel profile changes join the schedule that the friendship actions and the switches already
  // use, so requests close together end in one push instead of several.
  groups_api::install_channel_profile_push(user_state_sync::schedule_user_state_push);
  home_feed::install_home_feed_hooks({.kept_entries = kept_home_feed_entries});
}

void install_channel_service() {
  // The archive-only delete pushes the group's configuration with the channel archived.
  channel_service::install_channel_service_hooks({.push_group_config = [](const std::string& group_id) {
    group_config_sync::push_group_config(group_id);
  }});
}

void install_realtime_channel() {
  // These three are registered hooks and covered by the test that walks the registry. The network
  // listener below is not one, so that test checks it separately through the fake monitor.
  wire::install_realtime_channel_hooks({.open = call_runtime::open_realtime_channel,
                                        .close = call_runtime::close_realtime_channel,
                                        .wake_flusher = call_runtime::schedule_wire_flush});
  // The host's network monitor: the link coming back reconnects at once.
  veltra::watch_network(call_runtime::on_network_changed);
}

void start_loops() {
  // The order of these spawns is not what keeps the notice correct: its task waits for the store
  // to be ready by itself.
  veltra::spawn(app_client_store::hydrate_store());
  veltra::spawn(app_client_store::store_flush_task());
  veltra::spawn(app_client_store::store_watch_task());
  veltra::spawn(chat_local::flush_chat_local_loop());
  veltra::spawn([]() -> veltra::Task<void> {
    // What opening the store found is known only once it has finished, so asking earlier could
    // miss the notice. Taking it, rather than reading it, fits a message that is shown a single
    // time.
    co_await app_client_store::wait_store_ready();
    // What opening the store found (damage, a read-only folder) is told once.
    if (auto notice = app_client_store::take_store_notice()) toast::show_toast(*notice);
  });
  // A reloaded page has lost the bridge's function: install it on the new page.
  veltra::spawn([]() -> veltra::Task<void> {
    for (;;) {
      // This wait lasts as long as the installed bridge does: it returns when the page drops the
      // channel, and one turn of the loop thus covers one life of the page.
      co_await me_sync::install_me_cache_bridge();
      co_await veltra::sleep(kPageBridgeRetryMs);
    }
  });
}

}  // namespace

// Not meant to be repeated in a running application: a second call would spawn a second set of
// loops beside the first.
void wire_application(const WiringEdges& edges) {
  veltra::assert_main_thread("wire_application");
  install_user_state();
  install_send_path();
  install_outbox_media(edges);
  install_friendship();
  install_catch_up();
  install_dm_inbound();
  install_channel_visibility();
  install_le_mode();
  install_shell_handlers();
  install_channel_service();
  install_realtime_channel();
  install_call_log();
  install_call_engine();
  // Runs on the first success after a failed request. If the account record is missing by then,
  // the wiring test expects exactly one read of /v1/me to bring it back.
  api::set_send_recovery_hook(me_sync::ensure_me_loaded);
  // Kept last so that every service and hook is in place before a spawned task can call it.
  start_loops();
}

// The span points at a constant with static storage, so callers may keep it. While the table is
// empty, the wiring test demands that every registered hook member is filled.
std::span<const MissingProvider> missing_providers() { return kMissing; }

}  // namespace tavik::app
