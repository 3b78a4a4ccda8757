#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_create.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/groups_api/group_membership.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace tavik::groups_api {
namespace {

using nlohmann::json;
using Kind = AddMemberResult::Kind;

constexpr const char* kGroup = "g-members";

// member(3) has the id "tavikaccountid3" and the name "u3". The other keys are left out, so every
// seeded page also covers their defaults.
json member(int n) {
  return {{"tavikaccountid", "tavikaccountid" + std::to_string(n)}, {"username", "u" + std::to_string(n)}};
}

// Ids in list order. A group without an entry and one with an empty list both give an empty
// result.
std::vector<std::string> listed() {
  std::vector<std::string> ids;
  const auto& all = group_members::GROUP_MEMBERS.peek();
  if (auto it = all.find(kGroup); it != all.end())
    for (const auto& m : it->second) ids.push_back(m.tavikaccountid);
  return ids;
}

class GroupMembership : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // The signed-in user's token is the group's owner, which disbanding needs. The my-groups state
    // below makes the same user a member, which listing and removing need.
    stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                           {"name", "Members"},
                                                           {"searchable", false},
                                                           {"group_link_enabled", true},
                                                           {"tavikaccountid", kToken}});
    stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {kGroup}}});
  }

  static void seed_members(int count, int page_size) {
    json members = json::array();
    for (int n = 1; n <= count; ++n) members.push_back(member(n));
    stand_in().put_state(std::string("groups/") + kGroup + "/members",
                         {{"members", members}, {"page_size", page_size}});
  }
};

// Five members in pages of two arrive as 2, 2 and 1, so one first page and two load-mores reach
// the end.
TEST_F(GroupMembership, PagesLandInOrderAndLoadMoreStopsAtTheEnd) {
  seed_members(5, 2);
  EXPECT_FALSE(run(load_more_group_members(kGroup))) << "no cursor yet: nothing sent";
  EXPECT_TRUE(stand_in().requests("chat_api", std::string("/v1/groups/") + kGroup + "/members").empty());

  ASSERT_TRUE(run(list_group_members(kGroup)));
  EXPECT_EQ(listed(), (std::vector<std::string>{"tavikaccountid1", "tavikaccountid2"}));
  // The count is the server's figure for the whole group; the list holds just two members at this
  // point.
  EXPECT_EQ(group_cache_lookup(kGroup), 5u);
  ASSERT_TRUE(run(load_more_group_members(kGroup)));
  ASSERT_TRUE(run(load_more_group_members(kGroup)));
  EXPECT_EQ(listed().size(), 5u);
  EXPECT_FALSE(GROUP_MEMBER_CURSORS.peek().contains(kGroup)) << "the last page carried no cursor";
  // With the cursor gone this sends nothing, and the check after it shows that the early return
  // also clears its in-flight mark.
  EXPECT_FALSE(run(load_more_group_members(kGroup)));
  EXPECT_TRUE(MEMBER_PAGES_IN_FLIGHT->empty());

  // A first page starts the list over, even an empty one.
  stand_in().put_state(std::string("groups/") + kGroup + "/members", {{"members", json::array()}});
  ASSERT_TRUE(run(list_group_members(kGroup)));
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(group_cache_lookup(kGroup), 0u);
}

// Forces the overlap that the cursor check exists for: a load-more is held up, the cursor changes,
// and then the old page arrives.
TEST_F(GroupMembership, APageFetchedWithAStaleCursorIsDropped) {
  seed_members(4, 2);
  ASSERT_TRUE(run(list_group_members(kGroup)));
  // Delays one answer by 300 ms, which leaves time to change the cursor while the load-more is
  // out.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", std::string("/v1/groups/") + kGroup + "/members"},
                        {"action", "delay"},
                        {"delay_ms", 300},
                        {"count", 1}});
  // Starts as true so that the false expected below has to come from the finished load-more.
  bool landed = true;
  veltra::spawn_detached([&]() -> veltra::Task<void> { landed = co_await load_more_group_members(kGroup); });
  const std::string path = std::string("/v1/groups/") + kGroup + "/members";
  // The first page was request one and the load-more is request two. Waiting for it makes sure the
  // old cursor has been read and sent before it is replaced.
  ASSERT_TRUE(veltra::testing::run_until([&] { return stand_in().requests("chat_api", path).size() == 2; }));
  // Meanwhile the paging starts over with a cursor of its own.
  GROUP_MEMBER_CURSORS.with_mut([](auto& cursors) { cursors[kGroup] = "m9"; });
  // The mark goes however the load-more ends, so an empty set shows that the late answer was dealt
  // with, dropped or not.
  ASSERT_TRUE(veltra::testing::run_until([] { return MEMBER_PAGES_IN_FLIGHT->empty(); }));
  EXPECT_FALSE(landed);
  EXPECT_EQ(listed().size(), 2u) << "the late page added nobody";
  EXPECT_EQ(GROUP_MEMBER_CURSORS.peek().at(kGroup), "m9");
}

TEST_F(GroupMembership, TheCursorIsPercentEncodedAndRepeatedMembersCountOnce) {
  // The page's parts are members, next cursor and count. This first page leaves one member, the
  // cursor "m 1/&x" and a count of 3.
  ASSERT_TRUE(apply_members_page(kGroup, std::nullopt,
                                 MembersPage{{{"tavikaccountid1", "a", "", "", false}}, "m 1/&x", 3}));
  // The second page repeats the first account and adds another, with neither cursor nor count. It
  // must be passed the held cursor, or it would be dropped as stale.
  ASSERT_TRUE(apply_members_page(
      kGroup, std::string("m 1/&x"),
      MembersPage{
          {{"tavikaccountid1", "a", "", "", false}, {"tavikaccountid2", "b", "", "", true}}, {}, {}}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"tavikaccountid1", "tavikaccountid2"}));
  EXPECT_EQ(group_cache_lookup(kGroup), 3u) << "a page without a count keeps the last";

  // The page above erased the cursor, so it is put back to give the load-more something to send.
  // The result is ignored because only the recorded request matters.
  GROUP_MEMBER_CURSORS.with_mut([](auto& cursors) { cursors[kGroup] = "m 1/&x"; });
  (void)run(load_more_group_members(kGroup));
  const auto sent = stand_in().requests("chat_api", std::string("/v1/groups/") + kGroup + "/members");
  ASSERT_EQ(sent.size(), 1u);
  // The recorder shows the query decoded but for the "&", which the cursor
  // could only keep by being encoded.
  EXPECT_EQ(sent[0].at("query").get<std::string>(), "limit=100&cursor=m 1/%26x");
}

// Each refused text breaks one rule: no members, members not an array, a key given twice, a member
// with a wrong type, a numeric cursor, a negative count, and text after the object.
TEST_F(GroupMembership, MembersPagesAreReadStrictly) {
  EXPECT_EQ(parse_members_page(R"({"members":[{"tavikaccountid":"a"}]})"),
            (MembersPage{{{"a", "", "", "", false}}, {}, {}}));
  for (const char* text :
       {R"({})", R"({"members":{}})", R"({"members":[],"members":[]})", R"({"members":[{"archived":"no"}]})",
        R"({"members":[],"next_cursor":3})", R"({"members":[],"member_count":-1})", R"({"members":[]} x)"})
    EXPECT_FALSE(parse_members_page(text)) << text;
}

TEST_F(GroupMembership, AddingAMemberInCooldownCarriesTheServersMessage) {
  // The blanks around the id are trimmed before sending, as the recorded body shows.
  EXPECT_EQ(run(add_group_member(kGroup, " tavikaccountid3 ")), (AddMemberResult{Kind::Added, {}}));
  EXPECT_EQ(
      stand_in().requests("chat_api", std::string("/v1/groups/") + kGroup + "/members")[0].at("body_text"),
      R"({"tavikaccountid":"tavikaccountid3"})");

  ASSERT_TRUE(run(remove_group_member(kGroup, "tavikaccountid3")));
  EXPECT_EQ(run(add_group_member(kGroup, "tavikaccountid3")), (AddMemberResult{Kind::Cooldown, {}}))
      << "removed just now, and no message";
  stand_in().put_state(std::string("groups/") + kGroup + "/cooldowns/tavikaccountid4",
                       {{"message", "Wait a day."}});
  EXPECT_EQ(run(add_group_member(kGroup, "tavikaccountid4")),
            (AddMemberResult{Kind::Cooldown, "Wait a day."}));

  // A 403 with another error must not pass for a cooldown. Comparing with a default result also
  // checks that its message "no" is not carried over.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", std::string("/v1/groups/") + kGroup + "/members"},
                        {"status", 403},
                        {"content_type", "application/json"},
                        {"body", R"({"error":"forbidden","message":"no"})"},
                        {"count", 1}});
  EXPECT_EQ(run(add_group_member(kGroup, "tavikaccountid5")), AddMemberResult{});
  EXPECT_EQ(run(add_group_member("  ", "tavikaccountid5")), AddMemberResult{});
  EXPECT_EQ(run(add_group_member(kGroup, "a/b")), AddMemberResult{}) << "an id that changes the path";
}

TEST_F(GroupMembership, OnlyMembersChangeMembershipAndOnlyTheOwnerDisbands) {
  // Takes the user out of the group, so removing, listing and disbanding are all refused by the
  // server.
  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", json::array()}});
  EXPECT_EQ(run(remove_group_member(kGroup, "tavikaccountid3")).error().kind, api::ApiError::Kind::Forbidden);
  EXPECT_FALSE(run(list_group_members(kGroup)));
  EXPECT_FALSE(run(disband_group_request(kGroup)));

  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {kGroup}}});
  // A page size of 100 keeps both members on the first page, the one a nickname change fetches
  // again.
  seed_members(2, 100);
  ASSERT_TRUE(run(set_member_nickname(kGroup, "tavikaccountid2", "  Bee  ")));
  // Nothing on the client writes the nickname into the list, so finding "Bee" there proves the
  // reload, and its missing blanks prove the trimming.
  EXPECT_EQ(group_members::GROUP_MEMBERS.peek().at(kGroup).at(1).nickname, "Bee") << "the first page again";
  ASSERT_TRUE(run(disband_group_request(kGroup)));
  // The group is gone after the first disband, so a repeat is NotFound and no longer a success.
  EXPECT_EQ(run(disband_group_request(kGroup)).error().kind, api::ApiError::Kind::NotFound);
}

// The bodies are compared as text, so the order of keys counts and not just their values. With
// only a name set, the three flags are still written as false while the unset texts are left out.
TEST(GroupCreateBody, KeysInOrderAndAbsentOnesLeftOut) {
  NewGroupFields fields;
  fields.name = "Cats";
  EXPECT_EQ(create_group_body(fields),
            R"({"name":"Cats","searchable":false,"is_encrypted":false,"is_family":false})");
  // Set after the name, yet expected ahead of it: the order comes from the body builder, not from
  // the order of assignment.
  fields.group_id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  fields.bio = "Whiskers welcome";
  fields.photo_url = "https://p/1";
  fields.terms = "Be kind";
  fields.searchable = true;
  fields.created_at = "1970-01-01T00:00:00Z";
  EXPECT_EQ(create_group_body(fields),
            R"({"group_id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"Cats","bio":"Whiskers welcome",)"
            R"("photo_url":"https://p/1",)"
            R"("terms":"Be kind","searchable":true,"is_encrypted":false,"is_family":false,)"
            R"("created_at":"1970-01-01T00:00:00Z"})");
}

}  // namespace
}  // namespace tavik::groups_api
