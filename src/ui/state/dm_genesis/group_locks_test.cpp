/*
 * Tests the channel and group locks together: how often their readers render, what a group lock
 * stores, and which unlocks close the notice. Rendering is counted by a small component mounted in
 * a test DOM, where settle must run before the count is read. The other tests call the functions
 * directly and look at the signals.
 */
#include "src/ui/state/dm_genesis/group_locks.h"

#include <gtest/gtest.h>

#include <optional>

#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::dm_genesis {
namespace {

using ui_flags::AppealStatus;
using ui_flags::GROUP_LOCK_NOTICE;
using ui_flags::GroupLockNotice;

class LockRecords : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }
};

// A channel lock with a notice text and a group lock without one, both for group g1, so that one
// notice can match either.
const LockRecord kChannelLock{AppealStatus::not_appealed(), "Locked by moderators.", "g1", "Cats",
                              "cats12345x"};
const LockRecord kGroupLock{AppealStatus::pending(), "", "g1", "Cats", "cats12345x"};

// Stands for the screens that follow the locks: one render per notification.
int lock_renders = 0;
// Uses read, not peek, on both maps, which subscribes the component to each; with peek the count
// would not follow the locks.
veltra::Element LockReader() {
  ++lock_renders;
  return veltra::html::div({}, std::to_string(CHANNEL_LOCKS.read().size() + GROUP_LOCKS.read().size()));
}

TEST_F(LockRecords, TheSameLockTwiceNotifiesOnce) {
  veltra::testing::TestDom dom(LockReader);
  // The counter is global and mounting may already have raised it, so the checks below are
  // relative to this value.
  const int first = lock_renders;

  set_channel_lock("c1", kChannelLock);
  set_group_lock("g1", kGroupLock);
  dom.settle();
  // Two signals changed before settle, yet the component renders once for both.
  EXPECT_EQ(lock_renders, first + 1);

  // What a second identical lock frame does.
  set_channel_lock("c1", kChannelLock);
  set_group_lock("g1", kGroupLock);
  dom.settle();
  EXPECT_EQ(lock_renders, first + 1);

  LockRecord rejected = kGroupLock;
  // The group, its texts and the empty copy stay the same; only the appeal moves from pending to
  // rejected.
  rejected.appeal = AppealStatus::rejected(1'700);
  set_group_lock("g1", rejected);
  dom.settle();
  EXPECT_EQ(lock_renders, first + 2) << "a changed appeal is a change";
  EXPECT_EQ(group_lock("g1"), rejected);
}

TEST_F(LockRecords, AGroupLockKeepsNoCopyAndNeedsAGroup) {
  // A record with a notice text is passed on purpose, to see that the text is dropped.
  set_group_lock("g1", kChannelLock);
  EXPECT_EQ(group_lock("g1")->copy, "");
  EXPECT_TRUE(is_group_locked("g1"));
  set_group_lock("", kGroupLock);
  EXPECT_FALSE(is_group_locked(""));
  // Still one entry: the empty id added nothing under any key.
  EXPECT_EQ(GROUP_LOCKS.peek().size(), 1u);
}

// An unlocked channel closes the notice for any group, an unlocked group only its own. Without an
// entry to remove, neither touches the notice, even one that shows g1.
TEST_F(LockRecords, UnlockingClosesTheNoticeOnlyWhereItShould) {
  const GroupLockNotice showing_g1{AppealStatus::pending(), "g1", "Cats", "cats12345x"};
  const GroupLockNotice showing_g9{AppealStatus::not_appealed(), "g9", "Dogs", "dogs12345x"};
  enum class Unlock { channel, group };
  struct Case {
    const char* what;
    Unlock unlock;
    bool locked;
    GroupLockNotice showing;
    bool stays_open;
  } cases[] = {
      {"an unlocked channel, notice of its group", Unlock::channel, true, showing_g1, false},
      {"an unlocked channel, notice of another group", Unlock::channel, true, showing_g9, false},
      {"an unlocked group, notice of that group", Unlock::group, true, showing_g1, false},
      {"an unlocked group, notice of another group", Unlock::group, true, showing_g9, true},
      {"a channel without an entry", Unlock::channel, false, showing_g1, true},
      {"a group without an entry", Unlock::group, false, showing_g1, true},
  };
  for (const Case& c : cases) {
    veltra::reset_all_global_signals();
    // Both locks are set whichever one the case clears, so the other lock's presence is shown not
    // to matter.
    if (c.locked) {
      set_channel_lock("c1", kChannelLock);
      set_group_lock("g1", kGroupLock);
    }
    // Set in every case, so a closed notice at the end can only come from the clear call.
    GROUP_LOCK_NOTICE.set(c.showing);
    if (c.unlock == Unlock::channel) {
      clear_channel_lock("c1");
      EXPECT_FALSE(channel_lock("c1")) << c.what;
    } else {
      clear_group_lock("g1");
      EXPECT_FALSE(is_group_locked("g1")) << c.what;
    }
    // The whole notice is compared, so one left open must also be unchanged.
    EXPECT_EQ(GROUP_LOCK_NOTICE.peek(), c.stays_open ? std::optional(c.showing) : std::nullopt) << c.what;
  }
}

}  // namespace
}  // namespace tavik::dm_genesis
