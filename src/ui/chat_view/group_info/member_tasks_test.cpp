// The tasks a group's panel starts for its members, against the stand-in:
// the first members page, the member sync, the invite sheet's adds, the own
// nickname, and where a mute's or kick's audit line goes.
#include "src/ui/chat_view/group_info/member_tasks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/group_info/testing/group_info_probe.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::group_info {
namespace {

using nlohmann::json;
using testing::GroupInfoProbe;
using testing::GroupInfoProbeProps;
using testing::probed_group_info;
using veltra::testing::TestDom;

// The chat id starts with the group id, and the role records in these tests use the same "grp-m::"
// prefix.
GroupInfoProbeProps group_props() {
  GroupInfoProbeProps p;
  p.chat_id = "grp-m::general";
  p.group_id = "grp-m";
  p.is_group = true;
  p.title = "general";
  return p;
}

// Index 5 lies past the last pill and must still read as permanent.
TEST(MuteDurations, LabelsPerIndexAndPastTheLastPill) {
  const char* durations[] = {"1 day", "1 week", "1 month", "1 year", "permanently", "permanently"};
  for (std::uint8_t i = 0; i < 6; ++i) EXPECT_EQ(mute_duration_label(i), durations[i]);
}

class GroupMembers : public api::StandInTest {
 protected:
  // Drops what the probe kept of the view before the base fixture tears down, so no handle from
  // one test is left for the next.
  void TearDown() override {
    probed_group_info.reset();
    api::StandInTest::TearDown();
  }
};

TEST_F(GroupMembers, AGroupViewLoadsItsFirstMembersPage) {
  // The inner block ends the view while the test still runs; the idle run after it lets tasks that
  // outlive the view finish before teardown.
  const GroupInfoProbeProps p = group_props();
  {
    TestDom dom(GroupInfoProbe, p);
    ASSERT_TRUE(veltra::testing::run_until(
        [&] { return !stand_in().requests("chat_api", "/v1/groups/grp-m/members").empty(); }));
    veltra::testing::run_until_idle();
  }
  veltra::testing::run_until_idle();
}

// Five records lead to two adds. "Blake" matches the friend blake and gives tavikaccountid31,
// which is also present as a key, so the two merge; tavikaccountid40 passes without being a
// friend; "nobody" gives nothing; and the record of grp-other is out of scope.
TEST_F(GroupMembers, TheSyncAddsTheResolvedMembersSortedAndOnce) {
  stand_in().put_state("friend-graph", {{"text", R"({"accepted": ["tavikaccountid31"],
                                     "accepted_rich": [{"tavikaccountid": "tavikaccountid31", "username": "blake"}]})"}});
  group_members::MEMBER_ROLES.set({{"grp-m::tavikaccountid40", {}},
                                   {"grp-m::Blake", {}},
                                   {"grp-m::tavikaccountid31", {}},
                                   {"grp-m::nobody", {}},
                                   {"grp-other::tavikaccountid50", {}}});
  // The keys come in byte order, so the capital B stands before the lower-case names.
  EXPECT_EQ(group_member_keys("grp-m"),
            (std::vector<std::string>{"Blake", "nobody", "tavikaccountid31", "tavikaccountid40"}));
  run(sync_group_members("grp-m"));
  std::vector<std::string> added;
  for (const json& r : stand_in().requests("chat_api", "/v1/groups/grp-m/members")) {
    // The same path also serves the reading of the members page, so only POST requests count as
    // adds.
    if (r["method"] == "POST") added.push_back(r["body_text"].get<std::string>());
  }
  ASSERT_EQ(added.size(), 2u);
  EXPECT_NE(added[0].find("tavikaccountid31"), std::string::npos);
  EXPECT_NE(added[1].find("tavikaccountid40"), std::string::npos);

  // No keys: not even the friends are fetched.
  group_members::MEMBER_ROLES.set({});
  // Compared with a count taken here because the first sync has already fetched the friends.
  const auto friends_before = stand_in().requests("chat_api", "/v1/me/friends").size();
  run(sync_group_members("grp-m"));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/friends").size(), friends_before);
}

// The open view of a group created here syncs its members once the
// service takes the create; not before, and not for a group forgotten
// meanwhile.
TEST_F(GroupMembers, TheSyncStartsWhenTheServiceTakesTheCreateOfTheOpenGroup) {
  const auto adds = [] {
    std::vector<std::string> bodies;
    for (const json& r : stand_in().requests("chat_api", "/v1/groups/grp-m/members"))
      if (r["method"] == "POST") bodies.push_back(r["body_text"].get<std::string>());
    return bodies;
  };
  for (const bool forgotten : {false, true}) {
    SCOPED_TRACE(forgotten ? "forgotten" : "created");
    // Clears the first round's requests; its add would otherwise be counted in the second round,
    // which expects none.
    stand_in().reset();
    // The list is empty but must load, because the sync gives up when the friends do not. The one
    // key is an account id and needs no friend.
    stand_in().put_state("friend-graph", {{"text", R"({"accepted": [], "accepted_rich": []})"}});
    wire::UserGroupRecord row;
    row.set_id("grp-m");
    row.set_name("Makers");
    groups_api::USER_GROUPS.set({row});
    group_lifecycle::PENDING_LOCAL_GROUP_CREATES.set({"grp-m"});
    group_members::MEMBER_ROLES.set({{"grp-m::tavikaccountid40", {}}});
    {
      TestDom dom(GroupInfoProbe, group_props());
      veltra::testing::run_until_idle();
      dom.settle();
      // Checked after the view has settled, so a sync started on opening would have shown itself
      // by now.
      EXPECT_TRUE(adds().empty()) << "the group is not on the service yet";

      // The group has to vanish before the pending mark is cleared, since clearing the mark is
      // what sets the sync off.
      if (forgotten) groups_api::USER_GROUPS.set({});
      group_lifecycle::clear_pending_group_create("grp-m");
      dom.settle();
      if (!forgotten) {
        ASSERT_TRUE(veltra::testing::run_until([&] { return adds().size() == 1; }));
        EXPECT_NE(adds()[0].find("tavikaccountid40"), std::string::npos);
      }
      // Lets everything still queued run before the final count: this is what would reveal a
      // second add in the first round, or any add in the forgotten one.
      veltra::testing::run_until_idle();
      dom.settle();
      EXPECT_EQ(adds().size(), forgotten ? 0u : 1u);
    }
    veltra::testing::run_until_idle();
  }
}

TEST_F(GroupMembers, InviteAddRunsOncePerRowAndTheNicknameIsSent) {
  GroupInfoProbeProps home;
  home.chat_id = "home";
  home.title = "Home";
  TestDom dom(GroupInfoProbe, home);
  // Delays the first add's answer by 200 ms, so that it is still running when the second tap
  // comes.
  stand_in().add_fault(
      {{"path", "/v1/groups/g1/members"}, {"action", "delay"}, {"delay_ms", 200}, {"count", 1}});
  on_invite_add_tap("g1", "tavikaccountid9", "Dee");
  EXPECT_TRUE(invite_add_running("g1", "tavikaccountid9"));
  on_invite_add_tap("g1", "tavikaccountid9", "Dee");
  // The key disappears only when the add's task has ended, so the count below is final.
  ASSERT_TRUE(veltra::testing::run_until([] { return !invite_add_running("g1", "tavikaccountid9"); },
                                         std::chrono::seconds(10)));
  std::size_t adds = 0;
  for (const json& r : stand_in().requests("chat_api", "/v1/groups/g1/members"))
    if (r["method"] == "POST") ++adds;
  EXPECT_EQ(adds, 1u);

  // Borrowed from a mounted view because on_nickname_save needs a real signal to close.
  auto open = probed_group_info->state.nickname_dialog_open;  // a flag of a live view
  open.set(true);
  on_nickname_save("g1", "Captain", open);
  // The flag is already false here, before the test waits for the request: closing does not depend
  // on the service's answer.
  EXPECT_FALSE(open.peek());
  // The path holds tavikaccountid7 because the handler fills in the signed-in account; the test
  // never passes that id.
  ASSERT_TRUE(veltra::testing::run_until(
      [] {
        return !stand_in().requests("chat_api", "/v1/groups/g1/members/tavikaccountid7/nickname").empty();
      },
      std::chrono::seconds(10)));
  const json put = stand_in().requests("chat_api", "/v1/groups/g1/members/tavikaccountid7/nickname")[0];
  EXPECT_EQ(put["method"], "PUT");
  EXPECT_EQ(json::parse(put["body_text"].get<std::string>())["nickname"], "Captain");
}

// A mute's or kick's audit line goes through the conversation the view
// passed while it shows the chat (the next local id, stored at once), and
// into the chat's stored list once the view is gone.
TEST_F(GroupMembers, TheAuditLineGoesToTheOpenConversationElseToTheStoredList) {
  const GroupInfoProbeProps p = group_props();
  // Reads the stored list afresh on each call; a chat without one counts as empty.
  const auto stored = [&] {
    std::vector<std::string> texts;
    for (const auto& m :
         chat_local::load_cached_chat_messages(p.chat_id).value_or(std::vector<wire::ChatMessage>{}))
      texts.push_back(m.text());
    return texts;
  };
  // Declared outside the block so that the conversation can still be used after its view is gone.
  conversation::Conversation open;
  {
    TestDom dom(GroupInfoProbe, p);
    open = probed_group_info->chat.conversation;
    conversation::append_chat_line(open, p.chat_id, std::string(kAuditMarker) + "one");
    ASSERT_EQ(open.messages.peek().items.size(), 1u);
    EXPECT_EQ(open.messages.peek().items[0].text(), "[chat-audit]one");
    EXPECT_EQ(stored(), std::vector<std::string>{"[chat-audit]one"});

    // The open conversation is passed, but the chat id names another chat, so the line must go to
    // that chat's stored list, as the last check confirms.
    conversation::append_chat_line(open, "grp-m::other", "[chat-audit]elsewhere");
    EXPECT_EQ(open.messages.peek().items.size(), 1u) << "another chat's line stays out of the open list";
  }
  // The view no longer exists, so the line can only land in the stored list, behind the first one.
  conversation::append_chat_line(open, p.chat_id, "[chat-audit]two");
  EXPECT_EQ(stored(), (std::vector<std::string>{"[chat-audit]one", "[chat-audit]two"}));
  EXPECT_EQ(chat_local::load_cached_chat_messages("grp-m::other")->size(), 1u);
}

}  // namespace
}  // namespace tavik::chat_view::group_info
