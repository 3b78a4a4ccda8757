#include "src/ui/groups_api/my_groups.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/proto/user_groups.pb.h"
#include "src/ui/groups_api/server_group_ids.h"

namespace tavik::groups_api {
namespace {

using nlohmann::json;

json group_json(const std::string& id, const std::string& name, const std::string& slug) {
  return {{"group_id", id},
          {"name", name},
          {"searchable", true},
          {"group_link_enabled", false},
          {"url_slug", slug},
          {"photo_url", "https://media.test/" + id + ".png"},
          {"searchability_revision", 4},
          {"created_at", "2024-01-02T03:04:05Z"}};
}

std::vector<std::string> stored_ids() {
  std::vector<std::string> ids;
  if (auto stored = app_client_store::get_value<UserGroupRecordsList>(kUserGroupsKey))
    for (const auto& row : stored->entries()) ids.push_back(row.id());
  return ids;
}

class MyGroups : public api::StandInTest {};

TEST_F(MyGroups, TheServerListRefreshesKnownRowsAndAppendsNewOnes) {
  wire::UserGroupRecord known;
  known.set_id("g1");
  known.set_name("old name");
  known.set_bio("kept bio");
  known.set_created_at(77);
  save_user_groups({known});
  USER_GROUPS.set({known});

  stand_in().put_state("groups/g1", group_json("g1", "Cats", "cats12345x"));
  stand_in().put_state("groups/g2", group_json("g2", "Dogs", "dogs12345x"));
  stand_in().put_state("groups/g3", group_json("g3", "Not mine", "birds1234x"));
  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {"g2", "g1"}}});

  ASSERT_TRUE(run(fetch_my_groups()));

  const auto rows = USER_GROUPS.peek();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id(), "g1");
  EXPECT_EQ(rows[0].name(), "Cats");
  EXPECT_EQ(rows[0].bio(), "kept bio") << "the server list carries no bio";
  EXPECT_EQ(rows[0].created_at(), 77) << "a known creation time stays";
  EXPECT_EQ(rows[1].id(), "g2");
  EXPECT_EQ(rows[1].name(), "Dogs");
  EXPECT_EQ(rows[1].created_at(), 1704164645);
  EXPECT_TRUE(rows[1].searchable());
  EXPECT_EQ(rows[1].searchability_revision(), 4);
  EXPECT_EQ(rows[1].photo_url(), "https://media.test/g2.png");
  EXPECT_EQ(stored_ids(), (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(group_url_slug_of("g2").second, "dogs12345x");
  EXPECT_EQ(load_server_group_url_slugs().at("g1"), "cats12345x");
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/groups").size(), 1u);
}

TEST_F(MyGroups, TheServerListDecidesWhichGroupsAreTheUsers) {
  EXPECT_EQ(group_kind_of("g1"), GroupKind::Unknown) << "no list yet";
  EXPECT_EQ(group_kind_of("  "), GroupKind::NotMember);
  stand_in().put_state("groups/g1", group_json("g1", "Cats", "cats12345x"));
  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {"g1"}}});
  ASSERT_TRUE(run(fetch_my_groups()));
  EXPECT_EQ(group_kind_of(" g1 "), GroupKind::Member);
  EXPECT_EQ(group_kind_of("g2"), GroupKind::NotMember);

  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", nlohmann::json::array()}});
  ASSERT_TRUE(run(fetch_my_groups()));
  EXPECT_EQ(group_kind_of("g1"), GroupKind::NotMember) << "the next list replaces the set";
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/me/groups"}, {"status", 500}, {"count", 1}});
  EXPECT_FALSE(run(fetch_my_groups()));
  EXPECT_TRUE(SERVER_GROUPS_LOADED.peek()) << "a failure keeps what the last list said";
}

TEST_F(MyGroups, AFailedOrMalformedListChangesNothing) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"server error", 500, R"({"error":"boom"})"},
      {"no groups member", 200, R"({})"},
      {"a record without its name", 200,
       R"({"groups":[{"group_id":"g9","searchable":true,"group_link_enabled":true}]})"},
      {"groups not a list", 200, R"({"groups":{}})"},
      {"a key named twice", 200, R"({"groups":[],"groups":[]})"},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/me/groups"},
                          {"status", c.status},
                          {"content_type", "application/json"},
                          {"body", c.body},
                          {"count", 1}});
    EXPECT_FALSE(run(fetch_my_groups())) << c.what;
    EXPECT_TRUE(USER_GROUPS.peek().empty()) << c.what;
    EXPECT_TRUE(stored_ids().empty()) << c.what;
  }
}

TEST(GroupListApply, BlankIdsAreSkippedAndAnUnchangedListWritesNothing) {
  app_client_store::testing::start_fresh_account();
  GroupRecord a;
  a.group_id = " g1 ";
  a.name = "One";
  GroupRecord blank;
  blank.group_id = "  ";
  blank.name = "Nobody";
  apply_server_group_list({a, blank});
  ASSERT_EQ(USER_GROUPS.peek().size(), 1u);
  EXPECT_EQ(USER_GROUPS.peek()[0].id(), "g1");

  app_client_store::remove_value(kUserGroupsKey);
  apply_server_group_list({a});
  EXPECT_TRUE(stored_ids().empty()) << "nothing changed, so nothing was saved";
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::groups_api
