/*
 * Checks that fetching the user's groups returns the server's list without applying it, that bad
 * answers become errors, and that changing a group's searchable flag affects known groups only.
 * The tests look at both the in-memory signals and the saved store, since a change could reach one
 * without the other.
 */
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

// Reads the saved rows, not USER_GROUPS, so a write that went only to the store would still be
// noticed. No stored list gives no ids.
std::vector<std::string> stored_ids() {
  std::vector<std::string> ids;
  if (auto stored = app_client_store::get_value<UserGroupRecordsList>(kUserGroupsKey))
    for (const auto& row : stored->entries()) ids.push_back(row.id());
  return ids;
}

class MyGroups : public api::StandInTest {};

TEST_F(MyGroups, TheAnswerIsTheListedRecordsInOrderAndChangesNothingLocally) {
  stand_in().put_state("groups/g1", group_json("g1", "Cats", "cats12345x"));
  stand_in().put_state("groups/g2", group_json("g2", "Dogs", "dogs12345x"));
  stand_in().put_state("groups/g3", group_json("g3", "Not mine", "birds1234x"));
  // The list belongs to the session's token. It names g2 before g1, the reverse of the seeding,
  // and leaves out g3, so neither sorting nor returning all groups would pass.
  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {"g2", "g1"}}});

  auto groups = run(fetch_my_groups());
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 2u);
  EXPECT_EQ((*groups)[0].group_id, "g2");
  EXPECT_EQ((*groups)[0].url_slug, "dogs12345x");
  EXPECT_EQ((*groups)[0].searchability_revision, 4);
  EXPECT_EQ((*groups)[1].group_id, "g1");
  EXPECT_TRUE(USER_GROUPS.peek().empty()) << "the lifecycle applies the list";
  EXPECT_TRUE(stored_ids().empty());
  EXPECT_FALSE(SERVER_GROUPS_LOADED.peek());
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/groups").size(), 1u);
}

TEST_F(MyGroups, AFailedOrMalformedListIsAnError) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // The last four answer with status 200, so the parser has to refuse them. A parser that keeps
  // the last of two equal keys would accept the final body as an empty list.
  const std::vector<Case> cases = {
      {"server error", 500, R"({"error":"boom"})"},
      {"no groups member", 200, R"({})"},
      {"a record without its name", 200,
       R"({"groups":[{"group_id":"g9","searchable":true,"group_link_enabled":true}]})"},
      {"groups not a list", 200, R"({"groups":{}})"},
      {"a key named twice", 200, R"({"groups":[],"groups":[]})"},
  };
  for (const Case& c : cases) {
    // Clears the previous case's planted answer, so that each case meets its own.
    stand_in().reset();
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/me/groups"},
                          {"status", c.status},
                          {"content_type", "application/json"},
                          {"body", c.body},
                          {"count", 1}});
    EXPECT_FALSE(run(fetch_my_groups())) << c.what;
  }
}

TEST_F(MyGroups, SetGroupRecordSearchableLeavesAnUnknownGroupAlone) {
  wire::UserGroupRecord row;
  row.set_id("grp-1");
  // Setting the signal does not save it, which is why the store is still empty after the call for
  // the unknown grp-2.
  USER_GROUPS.set({row});
  set_group_record_searchable("grp-2", true);
  EXPECT_FALSE(USER_GROUPS.peek()[0].searchable());
  EXPECT_TRUE(load_user_groups().empty()) << "nothing saved";
  set_group_record_searchable("grp-1", true);
  EXPECT_TRUE(USER_GROUPS.peek()[0].searchable());
  // The known group's change must reach the store too; the size is asserted before the first row
  // is read.
  ASSERT_EQ(load_user_groups().size(), 1u);
  EXPECT_TRUE(load_user_groups()[0].searchable());
}

}  // namespace
}  // namespace tavik::groups_api
