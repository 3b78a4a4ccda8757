/*
 * Checks how lock marks, group lists and moderation records turn into the notices a user sees.
 * Tests fill the globals by hand, call one of the notice functions and compare the resulting
 * signals. Because a showing group-lock notice blocks the next, tests that need a second one clear
 * GROUP_LOCK_NOTICE or reset the signals first.
 */
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::ui_flags {
namespace {

using Kind = ModerationBlock::Kind;

// Locks and signals are shared by the whole process, so a fresh account is started before and
// after a test.
class GroupLockNotices : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Group "g1" named "Cats" with the link slug "cats12345x", holding channel "c1".
  static void know_group() {
    wire::UserGroupRecord row;
    row.set_id("g1");
    row.set_name("Cats");
    groups_api::USER_GROUPS.set({row});
    groups_api::SERVER_GROUP_URL_SLUGS.set({{"g1", "cats12345x"}});
    chat_list::GroupChannelsCacheMap cache;
    auto& channels = (*cache.mutable_entries())["g1"];
    // "c0" stands before "c1", so finding the group of "c1" means looking past the first channel.
    channels.add_entries()->set_channel_uuid("c0");
    channels.add_entries()->set_channel_uuid("c1");
    chat_list::GROUP_CHANNELS_CACHE.set(cache);
  }
};

TEST_F(GroupLockNotices, ACaptureTakesTheLocksAppealAndTheGroupsTexts) {
  know_group();
  // The mark's own name and handle are empty, so "Cats" and "cats12345x" can only come from the
  // group lists.
  dm_genesis::set_channel_lock("c1", {AppealStatus::rejected(1700), "Locked.", "g1", "", ""});
  capture_group_lock_notice("c1");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(),
            (GroupLockNotice{AppealStatus::rejected(1700), "g1", "Cats", "cats12345x"}));
}

// The cache does place "c1" in "g1", yet the notice stays without a group: a capture takes the
// group from the lock mark alone and does not search the channel cache.
TEST_F(GroupLockNotices, AChatWithoutALockShowsANotAppealedNoticeWithoutAGroup) {
  know_group();
  capture_group_lock_notice("c1");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(), (GroupLockNotice{AppealStatus::not_appealed(), "", "", ""}));
}

// Both ways of filling the notice are tried, the plain capture and the refused send, and the
// notice for "g0" outlasts both.
TEST_F(GroupLockNotices, ASecondLockedGroupDoesNotReplaceTheNoticeShowing) {
  const GroupLockNotice showing{AppealStatus::pending(), "g0", "First", "first1234x"};
  GROUP_LOCK_NOTICE.set(showing);
  know_group();
  dm_genesis::set_channel_lock("c1", {AppealStatus::not_appealed(), "Locked.", "g1", "", ""});
  capture_group_lock_notice("c1");
  record_group_lock_refusal("c1", "Locked again.");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(), showing);
}

TEST_F(GroupLockNotices, ARefusedSendLocksTheChannelOfItsGroupAndKeepsAPendingAppeal) {
  know_group();
  // No mark exists yet, so the appeal starts as not appealed and the group is found through the
  // channel cache.
  record_group_lock_refusal("c1", "This group has been locked.");
  EXPECT_EQ(dm_genesis::channel_lock("c1"),
            (dm_genesis::LockRecord{AppealStatus::not_appealed(), "This group has been locked.", "g1", "Cats",
                                    "cats12345x"}));
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(),
            (GroupLockNotice{AppealStatus::not_appealed(), "g1", "Cats", "cats12345x"}));

  GROUP_LOCK_NOTICE.set(std::nullopt);  // closed
  // Puts a pending appeal and an old text in the mark, to tell apart what a refusal keeps (the
  // appeal) and what it replaces (the text "x").
  dm_genesis::set_channel_lock("c1", {AppealStatus::pending(), "x", "g1", "Cats", "cats12345x"});
  record_group_lock_refusal("c1", "Still locked.");
  EXPECT_EQ(dm_genesis::channel_lock("c1")->appeal, AppealStatus::pending());
  EXPECT_EQ(dm_genesis::channel_lock_copy("c1"), "Still locked.");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek()->appeal, AppealStatus::pending());

  // A channel no cached group lists: the lock stands without a group.
  GROUP_LOCK_NOTICE.set(std::nullopt);
  // With no group found there is nothing to look up in the lists, so the notice has empty texts as
  // well.
  record_group_lock_refusal("c9", "Locked.");
  EXPECT_EQ(dm_genesis::channel_lock("c9")->group_id, "");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(), (GroupLockNotice{AppealStatus::not_appealed(), "", "", ""}));
}

TEST_F(GroupLockNotices, ABlockShowsTheNoticeThatBelongsToItsKind) {
  // Differs from the restriction block below in kind, permanence and end, so the first case can
  // tell the stored record from one built out of the block.
  const ModerationRecord stored_ban{std::nullopt, AppealStatus::pending(), true, true};
  struct Case {
    const char* what;
    ModerationBlock block;
    std::optional<ModerationRecord> state;
    std::optional<ModerationRecord> shown;  // none: the modal stays closed
  } cases[] = {
      {"restriction while a ban is stored", {Kind::AccountRestricted, false, 5}, stored_ban, stored_ban},
      {"ban without a stored record",
       {Kind::AccountBanned, true, std::nullopt},
       std::nullopt,
       ModerationRecord{std::nullopt, AppealStatus::not_appealed(), true, true}},
      {"restriction without a stored record",
       {Kind::AccountRestricted, false, 1'800'000'000'000},
       std::nullopt,
       ModerationRecord{1'800'000'000'000, AppealStatus::not_appealed(), false, false}},
      {"blocked by the peer", {Kind::BlockedByPeer, false, std::nullopt}, stored_ban, std::nullopt},
      {"peer blocked", {Kind::PeerBlocked, true, 5}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Closes the modal of the case before; otherwise the peer blocks, which must show nothing,
    // would find it open.
    veltra::reset_all_global_signals();
    MODERATION_STATE.set(c.state);
    show_moderation_block(c.block, "c1");
    EXPECT_EQ(MODERATION_NOTICE.peek(), c.shown) << c.what;
    // The record and the open flag are separate signals, and the modal needs both to agree.
    EXPECT_EQ(MODERATION_NOTICE_OPEN.peek(), c.shown.has_value()) << c.what;
    EXPECT_FALSE(GROUP_LOCK_NOTICE.peek()) << c.what;
  }

  veltra::reset_all_global_signals();
  know_group();
  dm_genesis::set_channel_lock("c1", {AppealStatus::not_appealed(), "Locked.", "g1", "", ""});
  // A group lock takes the other path: it fills the group-lock notice from the mark of "c1" and
  // leaves the moderation modal closed.
  show_moderation_block({Kind::GroupLocked, false, std::nullopt}, "c1");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(),
            (GroupLockNotice{AppealStatus::not_appealed(), "g1", "Cats", "cats12345x"}));
  EXPECT_FALSE(MODERATION_NOTICE_OPEN.peek());
}

}  // namespace
}  // namespace tavik::ui_flags
