#include "src/ui/state/chat_open/chat_open.h"

#include <gtest/gtest.h>

#include "client_store/typed_access.h"
#include "src/ui/chat_list/dm_entries/chat_list_dm_entries.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/chat_open/open_dm_from_chat_id.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_genesis/dm_start_methods.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_open {
namespace {

using app::AppScreen;
namespace screens = app::screens;

// The same pair of accounts, 7 (signed in) and 9 (the peer), first under its provisional id and
// then as the room it resolves to.
constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kRoom = "app-dm:tavikaccountid7-tavikaccountid9";
// A screen that is neither a chat nor home, so both a wrongly opened chat and a wrong return home
// are noticed.
const AppScreen kElsewhere{screens::Account{}};

class ChatOpen : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
  }
  void TearDown() override {
    veltra::testing::run_until_idle();
    StandInTest::TearDown();
  }
  static std::size_t resolve_posts() { return stand_in().requests("chat_api", "/v1/dm/resolve").size(); }
  static void cache_me(const char* account, const char* username) {
    api::MeResp me;
    me.set_tavikaccountid(account);
    me.set_username(username);
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }
  // Null when the screen is of another kind, so tests that may not have reached a chat assert on
  // it before dereferencing.
  const screens::Chat* chat() const { return std::get_if<screens::Chat>(&screen().peek().kind); }
  ScreenSignal screen() const { return ScreenSignal(cell_.ref()); }

  // Owns the value behind every handle made by screen(), and starts on the Chats tab, which is
  // what "screen unchanged" means in these tests.
  veltra::detail::OwnedCell<AppScreen> cell_{AppScreen{screens::Home{app::HomeTab::Chats}}};
};

TEST_F(ChatOpen, ALockedGroupShowsItsNoticeAndKeepsTheScreen) {
  dm_genesis::set_group_lock("grp1",
                             dm_genesis::LockRecord{ui_flags::AppealStatus::pending(), "", "", "Old", "old"});
  open_chat(screen(), "grp1", "Group", true, false);
  EXPECT_EQ(screen().peek(), (AppScreen{screens::Home{app::HomeTab::Chats}}));
  ASSERT_TRUE(ui_flags::GROUP_LOCK_NOTICE.peek());
  EXPECT_EQ(ui_flags::GROUP_LOCK_NOTICE.peek()->group_id, "grp1");
  EXPECT_EQ(ui_flags::GROUP_LOCK_NOTICE.peek()->group_name, "Old") << "the lock's texts stand in";
  EXPECT_EQ(ui_flags::GROUP_LOCK_NOTICE.peek()->appeal, ui_flags::AppealStatus::pending());

  // A lock on grp1 must not affect another group, and both flags must arrive in the order given.
  open_chat(screen(), "grp2", "Other", true, false);
  EXPECT_EQ(screen().peek(), (AppScreen{screens::ChannelSelect{"grp2", "Other", true, false}}));
}

TEST_F(ChatOpen, AProvisionalDmOpensAtOnceAndMovesToItsRoom) {
  set_dm_start_method_flag();
  // Every carried field gets a recognisable value, so the comparison after the move shows that
  // none is lost on the way to the room.
  open_dm_chat(screen(), kProvisional, "Nine", ChatCarry{42, std::pair{"g", "c"}, false}, 3);
  ASSERT_TRUE(chat());
  EXPECT_EQ(chat()->chat_id, kProvisional) << "shown while it resolves";
  ASSERT_TRUE(veltra::testing::run_until([&] { return chat() && chat()->chat_id == kRoom; }));
  EXPECT_EQ(*chat(), (screens::Chat{42, kRoom, "Nine", std::pair{"g", "c"}, 3, false, nullptr}));
  // The number comes from the peer key tavikaccountid9 in the hint, and is stored under the room's
  // id, not the provisional one.
  EXPECT_EQ(lookup_dm_peer_account_number(kRoom), 9);
  // The route supplies no method text, so the fallback "username" is what gets recorded.
  EXPECT_EQ(dm_genesis::dm_start_method_for(kRoom), "username");
  EXPECT_EQ(api::load_dm_route(kProvisional)->display_name(), "Nine") << "the title fills the hint";

  // The flag was consumed by the first opening.
  open_dm_chat(screen(), "app-id-dm:tavikaccountid7-tavikaccountid8", "Eight", {}, app::kNoReturnTab);
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return chat()->chat_id == "app-dm:tavikaccountid7-tavikaccountid8"; }));
  // The chat did resolve, so the missing method can only mean that the flag was no longer set.
  EXPECT_FALSE(dm_genesis::dm_start_method_for("app-dm:tavikaccountid7-tavikaccountid8"));
}

TEST_F(ChatOpen, AFailedResolutionNoticesAndReturnsHomeOnlyFromThatChat) {
  // One fault is enough for one failed attempt; count 1 lets later requests through again.
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"status", 503}, {"count", 1}});
  open_dm_chat(screen(), kProvisional, "Nine", {}, app::kNoReturnTab);
  ASSERT_TRUE(veltra::testing::run_until([] { return ui_flags::DM_RESOLVE_NOTICE.peek().has_value(); }));
  EXPECT_EQ(*ui_flags::DM_RESOLVE_NOTICE.peek(), ui_flags::kDmResolvePeerUnreachable);
  EXPECT_EQ(screen().peek(), (AppScreen{screens::Home{app::HomeTab::Chats}})) << "no return tab: Chats";

  // Cleared so that the wait below sees the notice of the second attempt and not the first.
  ui_flags::DM_RESOLVE_NOTICE.set(std::nullopt);
  veltra::reset_all_global_signals();  // a new run: the failed attempt is forgotten
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"status", 503}, {"count", 1}});
  open_dm_chat(screen(), kProvisional, "Nine", {}, 2);
  // Navigates away before the event loop has run the task. Return tab 2 would otherwise take the
  // user home.
  screen().set(kElsewhere);
  ASSERT_TRUE(veltra::testing::run_until([] { return ui_flags::DM_RESOLVE_NOTICE.peek().has_value(); }));
  EXPECT_EQ(screen().peek(), kElsewhere) << "a user who moved on is not pulled back";
}

TEST_F(ChatOpen, AResolvedDmRemembersItsPeerNumberAndWarmsItsRoom) {
  api::set_friend_graph_handles({{"nine", "tavikaccountid9"}});
  // Spaces, "@" and letter case are all normalised away: " @NiNe " becomes "nine", the key in the
  // friend graph.
  open_dm_chat(screen(), kRoom, " @NiNe ", {}, app::kNoReturnTab);
  EXPECT_EQ(chat()->chat_id, kRoom);
  EXPECT_EQ(lookup_dm_peer_account_number(kRoom), 9);
  // The post comes from the warm-up task: this id is already a room, so the opening itself
  // resolves nothing.
  ASSERT_TRUE(veltra::testing::run_until([] { return resolve_posts() == 1; }));

  // Without a friend-graph entry the cached profile of the name answers; a
  // stored number wins over both.
  store::CachedContact ten;
  ten.set_tavikaccountid("tavikaccountid10");
  ten.set_username("ten");
  api::store_cached_contact(ten);
  // Here the id alone would also give 10, as it pairs account 10 with the signed-in 7.
  EXPECT_EQ(peer_account_number("app-dm:tavikaccountid10-tavikaccountid7", "ten"), 10);
  // The name "ten" leads to account 10, yet the 9 stored by the opening above is returned, because
  // the stored map is asked first.
  EXPECT_EQ(peer_account_number(kRoom, "ten"), 9);
  // The id holds no account pair and the name is known nowhere, so every source is tried and none
  // answers.
  EXPECT_FALSE(peer_account_number("app-dm:x", "nobody"));

  // Before any profile or friend list has loaded, a direct chat's own id
  // names the peer; an id without the signed-in account names nobody.
  EXPECT_EQ(peer_account_number("app-dm:tavikaccountid12-tavikaccountid7", "Twelve"), 12);
  // Account 70 begins with the digits of account 7; whole keys must be compared, or 3 would be
  // taken for the peer.
  EXPECT_EQ(peer_account_number("app-dm:tavikaccountid3-tavikaccountid70", "Seventy"), std::nullopt);
}

TEST(ChatOpenKeys, AccountKeyForNeedsAPositiveNumber) {
  EXPECT_FALSE(account_key_for(0));
  EXPECT_FALSE(account_key_for(-3));
  EXPECT_EQ(account_key_for(7), "tavikaccountid7");
}

TEST_F(ChatOpen, OpeningByIdDoesNothingInLawEnforcementMode) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  open_chat_by_id(screen(), kRoom, "Nine", 1);
  // The chat id is supplied, so the list entry path would open the room at once if the mode did
  // not stop it first.
  open_dm_from_chat_id(screen(), "tavikaccountid9", std::string(kRoom), "Nine", 1);
  EXPECT_EQ(screen().peek(), (AppScreen{screens::Home{app::HomeTab::Chats}}));
}

TEST_F(ChatOpen, AListEntryFindsItsChatFromTheEntryTheListOrThePeer) {
  chat_list::CHAT_LIST_DM_ENTRIES.set({{"tavikaccountid9", kRoom}});
  open_dm_from_chat_id(screen(), "tavikaccountid9", std::nullopt, "Nine", 1);
  EXPECT_EQ(chat()->chat_id, kRoom);

  // Found once, the chat is remembered for the peer.
  chat_list::CHAT_LIST_DM_ENTRIES.set({});
  open_dm_from_chat_id(screen(), "tavikaccountid9", std::nullopt, "Nine", 1);
  EXPECT_EQ(chat()->chat_id, kRoom);

  open_dm_from_chat_id(screen(), "tavikaccountid8", std::nullopt, "Eight", 1);
  EXPECT_EQ(chat()->chat_id, "app-id-dm:tavikaccountid7-tavikaccountid8") << "not listed: provisional";
}

TEST_F(ChatOpen, ALockedChatOpenedFromAListShowsItsGroupsNotice) {
  constexpr const char* kLocked = "app-dm:tavikaccountid5-tavikaccountid7";
  // A lock of the group alone, keyed by group id, says nothing about the chat.
  dm_genesis::set_group_lock("grp5", {});
  // The chat opens although its group has a lock, since only an entry under the chat's own id
  // blocks this path.
  open_dm_from_chat_id(screen(), "tavikaccountid5", std::string(kLocked), "Five", 1);
  ASSERT_TRUE(chat());
  EXPECT_EQ(chat()->chat_id, kLocked);
  EXPECT_FALSE(ui_flags::GROUP_LOCK_NOTICE.peek());

  // Now the lock is stored under the chat id and names its group, which is where the notice gets
  // grp5 and the group's name.
  dm_genesis::set_channel_lock(kLocked, dm_genesis::LockRecord{ui_flags::AppealStatus::pending(), "Locked.",
                                                               "grp5", "Five's", "fives"});
  // Moves off the chat opened above, so that a second opening would be visible.
  screen().set(kElsewhere);
  open_dm_from_chat_id(screen(), "tavikaccountid5", std::string(kLocked), "Five", 1);
  EXPECT_EQ(screen().peek(), kElsewhere);
  ASSERT_TRUE(ui_flags::GROUP_LOCK_NOTICE.peek());
  EXPECT_EQ(ui_flags::GROUP_LOCK_NOTICE.peek()->group_id, "grp5");
  EXPECT_EQ(ui_flags::GROUP_LOCK_NOTICE.peek()->group_name, "Five's");
  EXPECT_EQ(ui_flags::GROUP_LOCK_NOTICE.peek()->appeal, ui_flags::AppealStatus::pending());

  // Found through the chat list as well as given by the entry.
  ui_flags::GROUP_LOCK_NOTICE.set(std::nullopt);
  chat_list::CHAT_LIST_DM_ENTRIES.set({{"tavikaccountid5", kLocked}});
  open_dm_from_chat_id(screen(), "tavikaccountid5", std::nullopt, "Five", 1);
  EXPECT_EQ(screen().peek(), kElsewhere);
  EXPECT_TRUE(ui_flags::GROUP_LOCK_NOTICE.peek());
}

TEST_F(ChatOpen, ADmWithOneselfOpensTheOwnNotes) {
  cache_me("tavikaccountid7", "@Seven");
  ui_flags::SELF_NOTES_SYSTEM_VIEW.set(true);
  api::DmGenesisRecord genesis;
  // " seven" and the cached "@Seven" both normalise to "seven", so the two names match.
  genesis.set_peer_username(" seven");
  api::put_dm_genesis("app-dm:x", genesis);
  // The peer id "someone" is not the own account, so only the genesis record can identify this
  // chat as the user's own.
  open_dm_from_chat_id(screen(), "someone", std::string("app-dm:x"), "Me", 1);
  EXPECT_EQ(chat()->chat_id, "self");
  EXPECT_FALSE(ui_flags::SELF_NOTES_SYSTEM_VIEW.peek());

  screen().set(kElsewhere);
  open_dm_from_chat_id(screen(), "tavikaccountid7", std::nullopt, "Me", 1);
  EXPECT_EQ(chat()->chat_id, "self") << "the own id has no provisional chat";
}

TEST_F(ChatOpen, SelfAccountNeedsTheCachedRecord) {
  // The number already matches account 7, which shows that the missing account record alone
  // decides the first answer.
  remember_dm_peer_account_number(kRoom, 7);
  EXPECT_FALSE(is_self_account(kRoom)) << "no cached record";
  // The blank user name rules out a match by name, leaving the stored number as the only evidence.
  cache_me("tavikaccountid7", "");
  EXPECT_TRUE(is_self_account(kRoom));
  // Replaces the stored 7, so the number no longer matches and the check falls through to the
  // names.
  remember_dm_peer_account_number(kRoom, 9);
  EXPECT_FALSE(is_self_account(kRoom)) << "a blank own name matches no genesis record";
}

}  // namespace
}  // namespace tavik::chat_open
