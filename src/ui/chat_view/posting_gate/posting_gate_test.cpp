/*
 * Covers the posting gate in two parts. Most tests fill PostingGateInputs by hand and check what
 * derive_posting_gate makes of them, mainly through tables with one row per case. The last test
 * writes the global stores and checks that read_posting_gate_inputs picks each value up. Because
 * those stores are shared by the whole process, the fixture starts a fresh account around every
 * test.
 */
#include "src/ui/chat_view/posting_gate/posting_gate.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_genesis/send_blocked.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::chat_view {
namespace {

constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

// The baseline is a channel in a group with no notices or locks, so each test changes only the
// fields it is about.
PostingGateInputs inputs(std::uint8_t kind, std::uint8_t reason) {
  PostingGateInputs in;
  in.chat_id = "chan-1";
  in.title = "General";
  in.group_id = "grp-1";
  in.is_group = true;
  in.restriction = {kind, reason};
  return in;
}

// Resetting on both sides keeps out state left by earlier tests and leaves none to later ones.
class PostingGateTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Checks the notice even where the composer stays: {0, 0} and {1, 4} carry the locked text, which
// is the fallback, while composer_replaced is false.
TEST_F(PostingGateTest, KindAndReasonChooseReplacementAndNotice) {
  const std::string locked(kLockedChannelNotice);
  struct Case {
    std::uint8_t kind, reason;
    bool replaced;
    std::string notice;
  };
  const Case cases[] = {
      {0, 0, false, locked},
      {1, 0, true, std::string(kSearchableCommunityNotice)},
      {1, 1, true, locked},
      {1, 4, false, locked},  // the welcome lobby keeps its composer
      {1, 5, true, locked},
      {1, 6, true, locked},
      {2, 0, true, "Checking your group membership\u2026"},
      {2, 1, true, "Checking your channel permissions\u2026"},
      {2, 2, true, "Checking your channel permissions\u2026"},
  };
  for (const Case& c : cases) {
    const PostingGate g = derive_posting_gate(inputs(c.kind, c.reason));
    EXPECT_EQ(g.post_kind, c.kind);
    EXPECT_EQ(g.post_reason, c.reason);
    // The unary plus promotes the uint8_t values to int, so a failure prints numbers instead of
    // characters.
    EXPECT_EQ(g.composer_replaced, c.replaced) << +c.kind << "," << +c.reason;
    EXPECT_EQ(g.post_notice, c.notice) << +c.kind << "," << +c.reason;
  }
  EXPECT_EQ(kSearchableCommunityNotice,
            "You can view this searchable community, but only members with channel permission can post.");
  EXPECT_EQ(kLockedChannelNotice, "This channel is locked. New messages can't be sent here.");
}

// Only kind 2 with a reason other than 0 asks for a refresh. The padded " grp-1 " must come back
// trimmed, and a blank id without a known group must give none rather than an empty name.
TEST_F(PostingGateTest, ChannelsAreRefreshedOnlyWhilePermissionsArePending) {
  struct Case {
    std::uint8_t kind, reason;
    std::string group_id;
    std::optional<std::string> group_of_chat;
    std::optional<std::string> refresh;
  };
  const Case cases[] = {
      {2, 1, "grp-1", std::nullopt, "grp-1"},
      {2, 2, " grp-1 ", std::nullopt, "grp-1"},
      {2, 1, "   ", "grp-9", "grp-9"},  // a blank group id: the chat id's group
      {2, 1, "", std::nullopt, std::nullopt},
      {2, 0, "grp-1", std::nullopt, std::nullopt},
      {1, 1, "grp-1", std::nullopt, std::nullopt},
      {0, 0, "grp-1", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    PostingGateInputs in = inputs(c.kind, c.reason);
    in.group_id = c.group_id;
    in.group_of_chat = c.group_of_chat;
    EXPECT_EQ(derive_posting_gate(in).refresh_group, c.refresh)
        << +c.kind << "," << +c.reason << " '" << c.group_id << "'";
  }
}

// Every lock and block input is switched on at once, for a direct message and for a group, so the
// account notice has to win over all of them in both.
TEST_F(PostingGateTest, TheAccountNoticeBeatsEveryBlockNotice) {
  for (bool is_group : {false, true}) {
    PostingGateInputs in = inputs(0, 0);
    in.is_group = is_group;
    in.account_notice = AccountNotice{.banned = true, .text = "Your account has been banned."};
    in.group_lock_entry = true;
    in.refused_by_peer = true;
    in.peer_blocked_by_me = true;
    in.peer_blocks_me = true;
    const PostingGate g = derive_posting_gate(in);
    ASSERT_TRUE(g.block_notice);
    EXPECT_EQ(g.block_notice->tag, BlockTag::AccountBan);
    EXPECT_EQ(g.block_notice->text, "Your account has been banned.");
    // The flag stays false because the account branch skips the direct message branch where it
    // would be set.
    EXPECT_FALSE(g.peer_blocked_me) << "also when the peer blocked the user";
    EXPECT_TRUE(g.notice_from_account_or_group);
  }
  // The same path with banned false must change the tag from a ban to a restriction.
  PostingGateInputs restricted = inputs(0, 0);
  restricted.account_notice = AccountNotice{.banned = false, .text = "Your account has been restricted."};
  EXPECT_EQ(derive_posting_gate(restricted).block_notice->tag, BlockTag::AccountRestriction);
}

// Each row sets the raw inputs and names the tag and the two flags they should give. The refused
// send row has blocks_me false and still expects peer_blocked_me, since the refusal alone proves
// the block; it also has blocked_by_me set, to show that the refusal takes precedence.
TEST_F(PostingGateTest, BlockNoticesOfDirectMessagesAndGroups) {
  struct Case {
    const char* name;
    bool is_group, lock, refused, blocked_by_me, blocks_me;
    std::optional<BlockTag> tag;
    bool peer_blocked_me, from_account_or_group;
  };
  const Case cases[] = {
      {"dm, nothing", false, false, false, false, false, std::nullopt, false, false},
      {"dm, refused send", false, false, true, true, false, BlockTag::PeerBlockedMe, true, false},
      {"dm, blocked by me", false, false, false, true, false, BlockTag::BlockedByMe, false, false},
      {"dm, both blocks", false, false, false, true, true, BlockTag::BlockedByMe, true, false},
      {"dm, peer blocks me", false, false, false, false, true, std::nullopt, true, false},
      {"dm, lock entry is no group's", false, true, false, false, false, std::nullopt, false, false},
      {"group, lock", true, true, false, false, false, BlockTag::GroupLocked, false, true},
      {"group, never tags 2 or 3", true, false, true, true, true, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    PostingGateInputs in = inputs(0, 0);
    in.is_group = c.is_group;
    in.group_lock_entry = c.lock;
    in.refused_by_peer = c.refused;
    in.peer_blocked_by_me = c.blocked_by_me;
    in.peer_blocks_me = c.blocks_me;
    const PostingGate g = derive_posting_gate(in);
    // Maps a missing notice to nullopt, so rows that expect no notice compare without
    // dereferencing an empty optional.
    EXPECT_EQ(g.block_notice ? std::optional<BlockTag>(g.block_notice->tag) : std::nullopt, c.tag) << c.name;
    EXPECT_EQ(g.peer_blocked_me, c.peer_blocked_me) << c.name;
    EXPECT_EQ(g.notice_from_account_or_group, c.from_account_or_group) << c.name;
  }
}

// The title stays "My Team Chat" throughout, so the fixed handle for "home" and "self" can only
// come from the chat id.
TEST_F(PostingGateTest, HandleLobbyAndHomeOrSelf) {
  PostingGateInputs in = inputs(0, 0);
  in.title = "My Team Chat";
  EXPECT_EQ(derive_posting_gate(in).placeholder_handle, "my-team-chat");
  for (const char* id : {"home", "self"}) {
    in.chat_id = id;
    const PostingGate g = derive_posting_gate(in);
    EXPECT_EQ(g.placeholder_handle, "self-(only-you)");
    EXPECT_TRUE(g.is_home_or_self);
  }
  in.chat_id = "Home";
  EXPECT_FALSE(derive_posting_gate(in).is_home_or_self);
  in.chat_id = "welcome-lobby";
  EXPECT_TRUE(derive_posting_gate(in).is_lobby_channel);
  // The same chat id stops being a lobby outside a group, so the id alone is not enough.
  in.is_group = false;
  EXPECT_FALSE(derive_posting_gate(in).is_lobby_channel);
}

// The steps build on one another: stores are filled one at a time and the inputs read again after
// each, so a value that changes can be traced to the store just written.
TEST_F(PostingGateTest, InputsAreReadFromTheSetsTheyName) {
  PostingGateInputs in = read_posting_gate_inputs(kDm, "Dee", "", false);
  EXPECT_EQ(in.restriction, postability::PostRestriction{});
  EXPECT_FALSE(in.peer_blocked_by_me);
  EXPECT_FALSE(in.peer_blocks_me) << "no peer known yet";

  // Both sets hold the peer before its account number is known. The next read must still find no
  // block, although the chat id spells out the same account.
  friend_state::BLOCKED_USERS.set({"tavikaccountid7"});
  friend_state::INCOMING_BLOCKS.set({"tavikaccountid7"});
  in = read_posting_gate_inputs(kDm, "Dee", "", false);
  EXPECT_FALSE(in.peer_blocked_by_me) << "an unknown peer gets no block notice";
  // The number links the chat to "tavikaccountid7", and the two sets written earlier now match.
  chat_open::remember_dm_peer_account_number(kDm, 7);
  in = read_posting_gate_inputs(kDm, "Dee", "", false);
  EXPECT_TRUE(in.peer_blocked_by_me);
  EXPECT_TRUE(in.peer_blocks_me);
  EXPECT_FALSE(in.refused_by_peer);
  // A refused send is recorded per chat, apart from the two block sets, which is why
  // refused_by_peer was still false above.
  dm_genesis::mark_dm_send_blocked(kDm);
  EXPECT_TRUE(read_posting_gate_inputs(kDm, "Dee", "", false).refused_by_peer);

  EXPECT_FALSE(read_posting_gate_inputs("chan-1", "General", "grp-1", true).group_lock_entry);
  // A default lock record is enough: the gate asks whether the chat has an entry, not what it
  // contains.
  dm_genesis::set_channel_lock("chan-1", dm_genesis::LockRecord{});
  in = read_posting_gate_inputs("chan-1", "General", "grp-1", true);
  EXPECT_TRUE(in.group_lock_entry);
  EXPECT_EQ(in.restriction, (postability::PostRestriction{2, 0})) << "not among the user's groups yet";

  EXPECT_FALSE(in.account_notice);
  // A default record already counts as a moderation block and reads as a restriction, not a ban.
  ui_flags::MODERATION_STATE.set(ui_flags::ModerationRecord{});
  in = read_posting_gate_inputs(kDm, "Dee", "", false);
  ASSERT_TRUE(in.account_notice);
  EXPECT_FALSE(in.account_notice->banned);
  // Only the start is compared, because an account id may follow it.
  EXPECT_TRUE(in.account_notice->text.starts_with("Your account")) << in.account_notice->text;
}

}  // namespace
}  // namespace tavik::chat_view
