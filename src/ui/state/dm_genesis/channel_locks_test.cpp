/*
 * Covers replacing and clearing a channel's lock, and the effect of clearing on the open
 * group-lock notice. The signals are global, so the fixture resets them on both sides of each
 * test.
 */
#include "src/ui/state/dm_genesis/channel_locks.h"

#include <gtest/gtest.h>

#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::dm_genesis {
namespace {

using ui_flags::AppealStatus;
using ui_flags::GROUP_LOCK_NOTICE;
using ui_flags::GroupLockNotice;

// Inside this namespace the fixture hides the map type of the same name, so the tests reach the
// map through CHANNEL_LOCKS.
class ChannelLocks : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }
};

const LockRecord kLock{AppealStatus::not_appealed(), "Locked by moderators.", "g1", "Cats", "cats12345x"};

TEST_F(ChannelLocks, AChangedLockReplacesTheChannelsEntry) {
  set_channel_lock("c1", kLock);
  set_channel_lock("c1", kLock);
  EXPECT_EQ(CHANNEL_LOCKS.peek().size(), 1u);
  EXPECT_EQ(channel_lock_copy("c1"), "Locked by moderators.");

  LockRecord appealed = kLock;
  appealed.appeal = AppealStatus::pending();
  // Only the appeal differs, which is enough: the whole record is compared before a write is
  // skipped.
  set_channel_lock("c1", appealed);
  EXPECT_EQ(channel_lock("c1"), appealed);
  EXPECT_FALSE(channel_lock_copy("c2"));
}

TEST_F(ChannelLocks, ClearingALockedChannelClosesTheNoticeWhicheverGroupItShows) {
  const GroupLockNotice other{AppealStatus::not_appealed(), "g9", "Dogs", ""};
  GROUP_LOCK_NOTICE.set(other);
  // c1 has no lock yet, so this call returns before it reaches the notice.
  clear_channel_lock("c1");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(), other) << "a channel without a lock leaves the notice";

  set_channel_lock("c1", kLock);
  clear_channel_lock("c1");
  EXPECT_FALSE(channel_lock("c1"));
  EXPECT_FALSE(GROUP_LOCK_NOTICE.peek());
}

}  // namespace
}  // namespace tavik::dm_genesis
