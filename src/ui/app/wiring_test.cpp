#include "src/ui/app/wiring.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "src/models/base64.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app/app.h"
#include "src/ui/app/shell_handlers.h"
#include "src/ui/app/testing/wired_app_test.h"
#include "src/ui/app_background/session_tasks/session_bootstrap.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_credit.h"
#include "src/ui/chat_list/channel_service/channel_operations.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/friendship/friendship_action_task.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/history_sync/chat_catch_up.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friendship_rehydrate.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/chat_open/chat_open.h"
#include "src/ui/state/dm_genesis/dm_start_methods.h"
#include "src/ui/state/dm_inbound/dm_inbound_services.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/hook_registry.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/testing/test_dom.h"
#include "wire/outbound_frames.h"
#include "wire/proto/user_state.pb.h"

namespace tavik::app {
namespace {

TEST_F(WiredAppTest, AQueuedChatLocalWriteReachesTheStoreOnTheNextFlushRound) {
  const std::string key = local_store::chat_messages_key("chat-a");
  wire::ChatMessage message;
  message.set_text("hello");
  message.set_sent_at_ts(1'767'225'600);
  chat_local::save_chat_messages_local("chat-a", {message});
  EXPECT_EQ(app_client_store::detail::find_bytes(key), nullptr);  // still queued
  dom_->advance(1'500);
  EXPECT_NE(app_client_store::detail::find_bytes(key), nullptr);
}

TEST_F(WiredAppTest, TheFirstSuccessAfterAFailedRequestFetchesTheMissingAccountRecord) {
  // The start-up bootstrap read the account record; this test begins once
  // it was applied, without a record.
  ASSERT_TRUE(veltra::testing::run_until([] { return local_store::load_cached_me().has_value(); }));
  app_client_store::remove_value(local_store::kMeCacheKey);
  // The run's one recovery may have been spent at start-up, before the
  // record arrived: this test begins as a run that has not tried yet.
  me_sync::testing::forget_me_load_attempt();
  stand_in().reset();
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/me/friends"}, {"status", 500}, {"count", 1}});
  ASSERT_FALSE(run(friends_api::fetch_friends()));
  EXPECT_TRUE(recorded("/v1/me").empty());
  ASSERT_TRUE(run(friends_api::fetch_friends()));
  ASSERT_TRUE(veltra::testing::run_until([] { return local_store::load_cached_me().has_value(); }));
  EXPECT_EQ(recorded("/v1/me").size(), 1u);
}

TEST_F(WiredAppTest, ThePagesRefreshCallFetchesTheAccountRecordAlsoAfterAReload) {
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  auto bridges = [this] {
    std::vector<std::shared_ptr<veltra::testing::FakeScript>> found;
    for (const auto& script : dom_->document().scripts()) {
      if (script->source().find("__app_refresh_me") != std::string::npos) found.push_back(script);
    }
    return found;
  };
  ASSERT_EQ(bridges().size(), 1u);
  bridges()[0]->page_send("go");
  ASSERT_TRUE(veltra::testing::run_until([] { return local_store::load_cached_me().has_value(); }));

  bridges()[0]->page_drop();  // the page reloaded
  dom_->settle();
  EXPECT_EQ(bridges().size(), 1u);
  // The bridge is installed again a second after its channel closed (the
  // close is seen once the refresh it ran has answered).
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom_->advance(1'000);
    return bridges().size() == 2;
  }));
  const std::size_t reads = recorded("/v1/me").size();
  bridges()[1]->page_send("go");
  ASSERT_TRUE(veltra::testing::run_until([&] { return recorded("/v1/me").size() == reads + 1; }));
}

// App started with a friend graph on the stand-in.
class WiredAppWithFriendGraphTest : public WiredAppTest {
 protected:
  void before_start() override {
    stand_in().put_state(
        "friend-graph",
        {{"text", R"({"accepted_rich": [{"tavikaccountid": "tavikaccountid9", "username": "Nine"}]})"}});
  }
};

TEST_F(WiredAppWithFriendGraphTest, TheStartUpPullFillsTheHandlesDmRoutesRead) {
  ASSERT_TRUE(
      veltra::testing::run_until([] { return api::friend_graph_account_for_handle("nine").has_value(); }));
  EXPECT_EQ(api::lookup_dm_route("app-id-dm:tavikaccountid7-tavikaccountid9")->peer_handle, "nine");
}

TEST_F(WiredAppTest, WhatOpeningTheStoreFoundIsToldOnce) {
  // No database is named here, so the store runs in memory only.
  auto notices = [this] {
    std::size_t n = 0;
    for (const auto& script : dom_->document().scripts()) {
      if (script->source().find("Changes will not be saved.") != std::string::npos) ++n;
    }
    return n;
  };
  ASSERT_TRUE(veltra::testing::run_until([&] { return notices() > 0; }));
  dom_->advance(5'000);
  EXPECT_EQ(notices(), 1u);
}

TEST_F(WiredAppTest, AFriendshipActionReachesItsServices) {
  // The friend graph here is local only: the stand-in never knew Ana. The
  // re-pull each success ends in would put the stand-in's graph back, so it
  // is held (as before the first user-state pull) while the actions run.
  ASSERT_TRUE(veltra::testing::run_until([] { return user_state_sync::USER_STATE_HYDRATED.peek(); }));
  user_state_sync::USER_STATE_HYDRATED.set(false);
  store::CachedContact ana;
  ana.set_tavikaccountid("tavikaccountid9");
  ana.set_display_name("Ana");
  ana.set_username("ana");
  api::store_cached_contact(ana);
  friend_state::add_pending_friend_request("tavikaccountid9");

  auto done = run(api::friendship_action_task("tavikaccountid9", "cancel", std::nullopt));
  ASSERT_TRUE(done) << done.error();

  // The request left the sent requests; the event reached the Home feed and
  // the desktop, naming the account by its user name.
  EXPECT_FALSE(friend_state::PENDING_FRIEND_REQUESTS.peek().contains("tavikaccountid9"));
  const std::string text = "Cancelled the friend request you sent to ana.";
  ASSERT_EQ(home_notifications::HOME_FEED_EVENTS.peek().size(), 1u);
  EXPECT_EQ(home_notifications::HOME_FEED_EVENTS.peek()[0].text(), text);
  EXPECT_EQ(desktop_.posted, (std::vector<veltra::Notification>{{.title = "ana", .body = text}}));

  // Removing a friend moves the account to the former friends.
  friend_state::mark_friend_accepted("tavikaccountid9");
  ASSERT_TRUE(run(api::friendship_action_task("tavikaccountid9", "delete", std::nullopt)));
  EXPECT_FALSE(friend_state::ACCEPTED_FRIENDS.peek().contains("tavikaccountid9"));
  EXPECT_TRUE(friend_state::is_deleted_friend("tavikaccountid9"));

  // Each success ends in the friend graph's re-pull, held until the
  // user state was first pulled.
  const auto* rehydrate = api::friendship_services().request_friendship_rehydrate.target<void (*)()>();
  ASSERT_TRUE(rehydrate);
  EXPECT_EQ(*rehydrate, &friend_state::request_friendship_rehydrate);

  // Each change asked for the user-state push; they went as one.
  user_state_sync::USER_STATE_HYDRATED.set(true);
  dom_->advance(user_state_sync::kUserStatePushDelayMs);
  EXPECT_EQ(user_state_sync::testing::user_state_pushes_due(), 1u);
}

TEST_F(WiredAppTest, TheSwitchesPushTheUserStateThroughTheSameSchedule) {
  user_state_sync::USER_STATE_HYDRATED.set(true);
  app_switches::set_username_discoverability(false);
  app_switches::set_username_discoverability(true);
  dom_->advance(user_state_sync::kUserStatePushDelayMs);
  EXPECT_EQ(user_state_sync::testing::user_state_pushes_due(), 1u);
}

// A direct message the catch-up found is recorded once, as an inbound
// message and a received chat, and counts as the chat's known activity.
TEST_F(WiredAppTest, ACaughtUpDirectMessageReachesTheReceivedRecords) {
  constexpr const char* kRoom = "app-dm:tavikaccountid7-tavikaccountid9";
  wire::MessageRow row;
  row.set_author_id("tavikaccountid9");
  row.set_body("hello seven");
  row.set_message_id(41);
  history_sync::apply_caught_up_page(kRoom, {row}, "tavikaccountid7");
  ASSERT_EQ(inbound_dm_records::INBOUND_DM_MESSAGES.peek().size(), 1u);
  EXPECT_EQ(inbound_dm_records::INBOUND_DM_MESSAGES.peek()[0].discovery_method(), "opaque-dm");
  ASSERT_EQ(inbound_dm_records::RECEIVED_DM_CHANNELS.peek().size(), 1u);
  EXPECT_EQ(inbound_dm_records::RECEIVED_DM_CHANNELS.peek()[0].last_msg_id(), 41);
  const auto known = history_sync::catch_up_services().known_dm_activity();
  EXPECT_EQ(known, (std::vector<std::pair<std::string, std::int64_t>>{{kRoom, 41}, {kRoom, 41}}));
}

// Every hook member registered beside its install function is filled in the
// wired application, unless the table of missing providers names it with its
// reason; a partial entry is filled. A hook struct added without a provider
// fails here until the table names it.
TEST_F(WiredAppTest, EveryRegisteredHookIsInstalledOrNamedMissingWithItsReason) {
  const std::vector<veltra::HookMemberState> members = veltra::registered_hook_members();
  std::map<std::string, const MissingProvider*> missing;
  for (const MissingProvider& entry : missing_providers()) missing[std::string(entry.service)] = &entry;

  std::set<std::string> registered;
  for (const veltra::HookMemberState& member : members) {
    registered.insert(member.name);
    auto named = missing.find(member.name);
    if (named == missing.end()) {
      EXPECT_TRUE(member.filled)
          << member.name
          << " is empty in the wired application and missing_providers() does not name "
             "it: install its provider in wiring.cpp, or name it there with its reason";
    } else if (named->second->partial) {
      EXPECT_TRUE(member.filled) << member.name << " is named partial but nothing fills it";
    } else {
      EXPECT_FALSE(member.filled) << member.name << " is installed now: drop it from missing_providers()";
    }
  }
  for (const auto& [name, entry] : missing) {
    EXPECT_TRUE(registered.contains(name)) << "missing_providers() names an unregistered member: " << name;
    EXPECT_FALSE(entry->reason.empty()) << name;
    EXPECT_FALSE(entry->built_by.empty()) << name;
  }
  // The structs the root fills are all registered (a registration dropped
  // from one would pass above).
  for (const char* known :
       {"SendPathServices::show_toast", "OutboxMediaBackend::upload", "FriendshipServices::profile_label_for",
        "CatchUpServices::sync_self_notes", "DmInboundServices::is_self_account",
        "ChannelVisibilityServices::can_view_channel", "SessionSyncHooks::sync_self_notes",
        "ShellHandlerHooks::refresh_collectibles", "RealtimeChannelHooks::close",
        "UserStateRecordHooks::apply_snapshot", "HomeFeedHooks::kept_entries",
        "LeModeHooks::start_inspection_load", "ChannelServiceHooks::push_group_config", "send_recovery_hook",
        "channel_profile_user_state_push", "app_switches_user_state_push"}) {
    EXPECT_TRUE(registered.contains(known)) << known;
  }
  // The port's listener is no hook: a network coming back would reach nobody.
  EXPECT_TRUE(network_.watched()) << "nothing listens to the network monitor";
}

// A channel the service keeps as archive-only: deleting it archives it, and
// the group's configuration goes back with it.
TEST_F(WiredAppTest, AnArchiveOnlyDeletePushesTheGroupsConfiguration) {
  constexpr const char* kGroup = "grp-old";
  constexpr const char* kChannel = "00000003-0000-4000-8000-000000000001";
  stand_in().put_state(
      std::string("groups/") + kGroup + "/channels",
      {{"channels", {{{"channel_uuid", kChannel}, {"name", "old"}, {"archive_only", true}}}}});
  stand_in().put_state(std::string("groups/") + kGroup + "/config", {{"body_base64", "CgA="}});
  const std::string config_path = std::string("/v1/groups/") + kGroup + "/config";
  auto config_requests = [&](std::string_view method) {
    std::size_t n = 0;
    for (const auto& r : recorded(config_path)) n += r["method"] == method;
    return n;
  };
  group_config_sync::ensure_group_config(kGroup);
  ASSERT_TRUE(veltra::testing::run_until([&] { return config_requests("GET") == 1; }));
  veltra::testing::run_until_idle();

  run(channel_service::delete_channel_task({.group_id = kGroup,
                                            .channel_id = kChannel,
                                            .channel_uuid = kChannel,
                                            .name = "old",
                                            .category = "Channels"}));
  ASSERT_TRUE(veltra::testing::run_until([&] { return config_requests("PUT") == 1; }));
}

// Account A's lootboxes stay A's: after A signs out and B signs in, the tab
// shows B's boxes, and the next hour's credit counts from B's.
// App started for an account with a finished profile, beside a second one.
class WiredTwoAccountsTest : public WiredAppTest {
 protected:
  void before_start() override {
    // Finished profiles: nothing sends either account to onboarding.
    for (const char* n : {"5", "7"}) {
      stand_in().put_state(std::string("me/tavikaccountid") + n, {{"username", std::string("user") + n},
                                                                  {"display_name", std::string("User ") + n},
                                                                  {"phone", std::string("+1555000000") + n},
                                                                  {"timezone_set_at", 1}});
    }
  }
};

TEST_F(WiredTwoAccountsTest, TheLootboxCountFollowsTheSignedInAccount) {
  constexpr const char* kFiveToken = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNSJ9.s";
  const std::int64_t hour = lootbox::current_utc_hour();
  stand_in().put_state("lootboxes/tavikaccountid7", {{"boxes", 7}, {"last_credit_hour", hour}});
  stand_in().put_state("lootboxes/tavikaccountid5", {{"boxes", 2}, {"last_credit_hour", hour}});
  // The login screen's signed-in callback, on a screen of its own.
  veltra::detail::OwnedCell<AppScreen> login{AppScreen{screens::SignIn{}}};
  const ShellHandlers handlers(veltra::Signal<AppScreen>(login.ref()));
  auto shown = [this] {
    dom_->settle();
    const auto credit = dom_->find_by_id("lootbox-credit");
    return credit ? dom_->text(*credit) : std::string("no tab");
  };

  handlers.signed_in();
  std::optional<veltra::ElementId> tab;  // the tab bar's entry
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom_->settle();
    tab = dom_->find_by_text("Brainrots");
    return tab.has_value();
  }));
  dom_->click(*tab);
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown().starts_with("7 left"); })) << shown();

  session::sign_out();
  EXPECT_TRUE(shown().starts_with("0 left")) << shown();
  models::AccountSession five;  // as the sign-in flow stores it
  five.set_tavikaccountid("tavikaccountid5");
  five.set_access_token(kFiveToken);
  five.set_expires_at(models::now_unix_ms() / 1000 + 3600);
  session::store_session(five, "Signed in.");
  handlers.signed_in();
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown().starts_with("2 left"); })) << shown();
  ASSERT_TRUE(veltra::testing::run_until([] { return user_state_sync::USER_STATE_HYDRATED.peek(); }));

  // The next full hour credits one more box, and the push carries it.
  dom_->advance((hour + 1) * 3'600'000 - models::now_unix_ms() + 1'000);
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown().starts_with("3 left"); })) << shown();
  auto pushed_count = [] {
    const nlohmann::json stored = stand_in().get_state("user-state/tavikaccountid5");
    if (!stored.at("body_base64").is_string()) return -1;
    wire::UserStateSnapshot snapshot;
    const auto bytes = models::decode_base64_standard(stored.at("body_base64").get<std::string>());
    if (!bytes || !snapshot.ParseFromString(*bytes)) return -1;
    return static_cast<int>(snapshot.lootbox_count());
  };
  for (int round = 0; round < 5 && pushed_count() != 3; ++round) {
    dom_->advance(user_state_sync::kUserStatePushDelayMs);
    veltra::testing::run_until([&] { return pushed_count() == 3; }, std::chrono::seconds(2));
  }
  EXPECT_EQ(pushed_count(), 3);
}

// A direct message to a new contact, as the wired program sends it.
class WiredDmSendTest : public WiredAppTest {
 protected:
  void SetUp() override {
    WiredAppTest::SetUp();
    stand_in().put_state("me/tavikaccountid9", {{"username", "nine"}});
    api::MeResp me;
    me.set_tavikaccountid("tavikaccountid7");
    me.set_username("seven");
    app_client_store::set_value(local_store::kMeCacheKey, me);
    arrivals_before_ = stand_in().get_state("sent-messages").at("arrivals").size();
  }

  static api::SendChatResult send(const std::string& chat_id, const std::string& body,
                                  const std::string& nonce) {
    return run(api::send_chat_kind(chat_id, body, std::nullopt, std::nullopt, nonce));
  }
  static std::size_t resolve_posts() { return recorded("/v1/dm/resolve").size(); }
  // Every send of this test that reached the service, before its nonce
  // de-duplicated it.
  std::vector<nlohmann::json> arrivals() const {
    const nlohmann::json all = stand_in().get_state("sent-messages").at("arrivals");
    return {all.begin() + static_cast<std::ptrdiff_t>(arrivals_before_), all.end()};
  }
  std::size_t arrivals_of(std::string_view nonce) const {
    std::size_t n = 0;
    for (const auto& a : arrivals()) n += a.at("client_nonce") == nonce;
    return n;
  }
  std::vector<nlohmann::json> audit_lines() const {
    std::vector<nlohmann::json> lines;
    for (const auto& a : arrivals()) {
      if (a.at("body").get<std::string>().starts_with("[chat-audit]")) lines.push_back(a);
    }
    return lines;
  }

  static constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";
  static constexpr const char* kRoom = "app-dm:tavikaccountid7-tavikaccountid9";
  std::size_t arrivals_before_ = 0;
};

TEST_F(WiredDmSendTest, AFirstMessageToANewContactIsQueuedDeliveredOnceAndAudited) {
  // The user opens the new chat, reached by username; the chat's room is
  // resolved while it opens.
  veltra::detail::OwnedCell<AppScreen> screen{AppScreen{screens::Home{HomeTab::Chats}}};
  chat_open::set_dm_start_method_flag();
  chat_open::open_dm_chat(chat_open::ScreenSignal(screen.ref()), kProvisional, "Nine", {}, kNoReturnTab);
  ASSERT_TRUE(veltra::testing::run_until([] { return dm_genesis::dm_start_method_for(kRoom).has_value(); }));

  // The first send loses its connection, also on its retry: the message
  // waits in the outbox.
  stand_in().add_fault({{"path", "/v1/messages"}, {"method", "POST"}, {"action", "close"}, {"count", 2}});
  const std::string nonce = api::new_client_nonce();
  EXPECT_EQ(send(kProvisional, "hello nine", nonce),
            std::unexpected(api::SendChatError::of(api::SendChatError::Kind::Network)));
  ASSERT_TRUE(api::outbox_has(nonce));
  EXPECT_EQ(api::outbox_entry(nonce)->channel_id(), kRoom);
  EXPECT_TRUE(audit_lines().empty());

  run(api::drain_outbox());
  ASSERT_TRUE(veltra::testing::run_until([this] { return !audit_lines().empty(); }));
  dom_->settle();
  EXPECT_EQ(api::outbox_len(), 0u);
  EXPECT_EQ(arrivals_of(nonce), 1u);
  ASSERT_EQ(audit_lines().size(), 1u);
  EXPECT_EQ(audit_lines()[0].at("body"), "[chat-audit] @seven found @nine by username");
  EXPECT_EQ(audit_lines()[0].at("channel_id"), kRoom);
  for (const auto& a : arrivals()) EXPECT_EQ(a.at("channel_id"), kRoom);
  EXPECT_EQ(resolve_posts(), 1u);
}

TEST_F(WiredDmSendTest, WithoutAStoredRouteTheSendResolvesTheRoomItself) {
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"status", 503}, {"count", 1}});
  const std::string nonce = api::new_client_nonce();
  EXPECT_EQ(send(kProvisional, "hello nine", nonce),
            std::unexpected(api::SendChatError::of(api::SendChatError::Kind::Network)));
  ASSERT_TRUE(api::outbox_has(nonce));
  EXPECT_EQ(api::outbox_entry(nonce)->channel_id(), kProvisional);
  EXPECT_EQ(api::outbox_last_error(nonce),
            std::string("Recipient not resolved — server rejected the recipient lookup (HTTP 503) (") +
                kProvisional + ")");
  EXPECT_TRUE(arrivals().empty());

  dom_->advance(10'001);  // past the failed lookup's cool-down
  run(api::drain_outbox());
  EXPECT_EQ(api::outbox_len(), 0u);
  EXPECT_EQ(resolve_posts(), 2u);
  ASSERT_EQ(arrivals().size(), 1u) << "no start method recorded: no audit line";
  EXPECT_EQ(arrivals()[0].at("channel_id"), kRoom);
  EXPECT_EQ(arrivals()[0].at("client_nonce"), nonce);
}

TEST_F(WiredAppTest, ASendRefusedAsTooLongIsToldInAToast) {
  const std::string text = "Messages are limited to 4000 characters.";
  auto toasts = [&] {
    std::size_t n = 0;
    for (const auto& script : dom_->document().scripts())
      n += script->source().find(text) != std::string::npos;
    return n;
  };
  const auto refused = run(api::send_chat_kind("8f14e45f-ceea-467f-a0e6-3a5c1b2d9e01", std::string(4001, 'x'),
                                               std::nullopt, std::nullopt, api::new_client_nonce()));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), api::SendChatError::with_text(api::SendChatError::Kind::BodyTooLong, text));
  dom_->settle();
  EXPECT_EQ(toasts(), 1u);
}

TEST_F(WiredAppTest, AQueuedSelfNoteGetsItsServerIdOnceSent) {
  const std::string nonce = api::new_client_nonce();
  store::SelfNoteRecordsList notes;
  store::SelfNoteRecord& note = *notes.add_entries();
  note.set_id(1);
  note.set_text("note to self");
  note.set_origin("self");
  note.set_client_nonce(nonce);
  self_notes::SELF_NOTES.set(notes);
  store::OutboxEntry entry;
  entry.set_nonce(nonce);
  entry.set_channel_id("self-notes-room");
  entry.set_body("note to self");
  api::outbox_add(entry);

  run(api::drain_outbox());
  EXPECT_EQ(api::outbox_len(), 0u);
  const auto& sent = self_notes::SELF_NOTES.peek().entries(0);
  ASSERT_TRUE(sent.has_server_message_id());
  EXPECT_GT(sent.server_message_id(), 0);
}

TEST_F(WiredAppTest, AnEvictedMediaEntryDeletesItsStagedBytesInThePage) {
  const std::string staged = std::string(32, 'a');
  for (std::size_t i = 0; i <= api::kOutboxCapacity; ++i) {
    store::OutboxEntry entry;
    entry.set_nonce(i == 0 ? staged : fmt::format("{:032x}", i));
    entry.set_channel_id("chat-a");
    entry.set_body(i == 0 ? "[pending-media:photo|image/png|cat.png|4|]" : fmt::format("text {}", i));
    api::outbox_add(std::move(entry));
  }
  // Both stores: the attachment staging store, then the outbox media database.
  for (const char* function : {"deleteAttachRaw", "deleteOutboxMedia"}) {
    const std::string call = fmt::format("return await {}(\"{}\");", function, staged);
    std::shared_ptr<veltra::testing::FakeScript> deletion;
    ASSERT_TRUE(veltra::testing::run_until([&] {
      for (const auto& script : dom_->document().scripts()) {
        if (script->source().ends_with(call)) deletion = script;
      }
      return deletion != nullptr;
    })) << function;
    EXPECT_FALSE(api::outbox_has(staged));
    deletion->page_return("ok");
    dom_->settle();
  }
}

// App started with an outbox media backend of the test's.
class WiredAppWithMediaBackendTest : public WiredAppTest {
 protected:
  void start_app() override {
    api::OutboxMediaBackend backend;
    backend.read_staged = [](std::string) -> veltra::Task<std::optional<api::StagedMedia>> {
      co_return std::nullopt;
    };
    dom_.emplace(WiredApp, AppProps{.edges = {.outbox_media = backend}});
  }
};

TEST_F(WiredAppWithMediaBackendTest, AGivenOutboxMediaBackendIsInstalled) {
  ASSERT_NE(api::outbox_media_backend(), nullptr);
  EXPECT_TRUE(api::outbox_media_backend()->read_staged);
}

}  // namespace
}  // namespace tavik::app

namespace tavik::app {
namespace {

// The start-up pull of the user state is still on the wire when the
// start-up renewal stores a renewed session.
class WiredAppPullDuringRenewalTest : public WiredAppTest {
 protected:
  void before_start() override {
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/me/state"},
                          {"method", "GET"},
                          {"action", "delay"},
                          {"delay_ms", 1'500},
                          {"count", 1}});
  }
  nlohmann::json renewal_answer() const override {
    return {{"ok", true},
            {"reason", "refreshed"},
            {"merged",
             {{"tavikaccountid", "tavikaccountid7"},
              {"email", "seven@b.test"},
              {"access_token", api::kOwnToken},
              {"refresh_token", "r2"},
              {"expires_at", 4'102'444'800},
              {"pin_required", false}}}};
  }
};

TEST_F(WiredAppPullDuringRenewalTest, APullARenewalMadeStaleIsAskedAgain) {
  const auto pulls = [] {
    std::size_t n = 0;
    for (const auto& request : recorded("/v1/me/state")) n += request.at("method") == "GET" ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return identity::load_account_session()->refresh_token() == "r2"; }, std::chrono::seconds(10)))
      << "the start-up renewal stores a renewed session";
  EXPECT_TRUE(veltra::testing::run_until([] { return user_state_sync::USER_STATE_HYDRATED.peek(); },
                                         std::chrono::seconds(10)))
      << "the pull the renewal dropped is asked again";
  EXPECT_EQ(pulls(), 2u);
}

}  // namespace
}  // namespace tavik::app
