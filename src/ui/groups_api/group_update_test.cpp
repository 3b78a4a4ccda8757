#include "src/ui/groups_api/group_update.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::groups_api {
namespace {

using nlohmann::json;
using Texts = std::pair<std::string, std::string>;

TEST(GroupRecordText, OnlyAWholeWellTypedRecordIsRead) {
  // Filled by position, so a change to the order of GroupRecord's fields must be repeated here and
  // in the other records below.
  const GroupRecord full{
      "g1", "Cats", "https://p/1", "cats12345x",           "Be kind",         "tavikaccountid3",
      true, 7,      true,          "2026-01-02T03:04:05Z", "tavikaccountid4", std::nullopt};
  // The text also holds an unknown member "x", which must not refuse the record.
  EXPECT_EQ(
      parse_group_record(
          R"({"group_id":"g1","name":"Cats","photo_url":"https://p/1","url_slug":"cats12345x","terms":"Be kind",)"
          R"("tavikaccountid":"tavikaccountid3","searchable":true,"searchability_revision":7,)"
          R"("group_link_enabled":true,"created_at":"2026-01-02T03:04:05Z","created_by":"tavikaccountid4","x":1})"),
      full);
  // Only the four required members are given; the others must come out as their defaults.
  EXPECT_EQ(
      parse_group_record(R"({"group_id":"g1","name":"Cats","searchable":false,"group_link_enabled":false})"),
      (GroupRecord{"g1", "Cats", "", "", "", "", false, 0, false, "", "", std::nullopt}));

  // The bio is read where it is text and never refuses the record.
  const std::pair<const char*, std::optional<std::string>> bios[] = {
      {R"("bio":"Seeds, soil and swaps.")", "Seeds, soil and swaps."},
      {R"("bio":"")", ""},
      {R"("bio":null)", std::nullopt},
      {R"("bio":5)", std::nullopt},
      {R"("x":1)", std::nullopt},
  };
  // Each member is spliced into the same minimal record, so the bio is all that differs between
  // the cases.
  for (const auto& [member, bio] : bios) {
    const auto read = parse_group_record(
        std::string(R"({"group_id":"g1","name":"Cats","searchable":false,"group_link_enabled":false,)") +
        member + "}");
    ASSERT_TRUE(read) << member;
    // Compares optionals, so an empty bio and an absent one count as different.
    EXPECT_EQ(read->bio, bio) << member;
  }

  // Each text breaks one rule. The first four each lack a required member; then come a repeated
  // group_id, text after the object, three members of the wrong type, an array and an empty text.
  const char* refused[] = {
      R"({"name":"Cats","searchable":false,"group_link_enabled":false})",
      R"({"group_id":"g1","searchable":false,"group_link_enabled":false})",
      R"({"group_id":"g1","name":"Cats","group_link_enabled":false})",
      R"({"group_id":"g1","name":"Cats","searchable":false})",
      R"({"group_id":"g1","group_id":"g2","name":"Cats","searchable":false,"group_link_enabled":false})",
      R"({"group_id":"g1","name":"Cats","searchable":false,"group_link_enabled":false} x)",
      R"({"group_id":"g1","name":"Cats","searchable":"yes","group_link_enabled":false})",
      R"({"group_id":"g1","name":"Cats","searchable":false,"group_link_enabled":false,"photo_url":5})",
      R"({"group_id":"g1","name":"Cats","searchable":false,"group_link_enabled":false,"searchability_revision":1.5})",
      R"(["g1"])",
      "",
  };
  for (const char* text : refused) EXPECT_FALSE(parse_group_record(text)) << text;
}

class GroupUpdate : public api::StandInTest {};

TEST_F(GroupUpdate, SendsOnlyTheChangedFieldsAndReturnsTheServersGroup) {
  // The name is set only on the server and not in the changes, so getting "Cats" back shows that
  // the record is the server's and was not built from the request.
  stand_in().put_state(
      "groups/g-upd",
      {{"group_id", "g-upd"}, {"name", "Cats"}, {"searchable", false}, {"group_link_enabled", true}});
  GroupChanges changes;
  changes.photo_url = "https://media.example/p.png";
  auto record = run(update_group("g-upd", changes));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->photo_url, "https://media.example/p.png");
  EXPECT_EQ(record->name, "Cats");

  const json patches = stand_in().requests("chat_api", "/v1/groups/g-upd");
  // Exactly one request: the record comes from the PATCH's own answer, with no GET after it.
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].at("method"), "PATCH");
  // Compared as parsed JSON, so spacing does not matter, but a name or terms sent as null would
  // fail.
  EXPECT_EQ(json::parse(patches[0].at("body_text").get<std::string>()),
            json({{"photo_url", "https://media.example/p.png"}}));
  EXPECT_EQ(tavik::testing::StandIn::header(patches[0], "authorization"), std::string("Bearer ") + kToken);
}

TEST_F(GroupUpdate, FailuresAndRefusalsGiveNone) {
  GroupChanges changes;
  changes.name = "New";
  EXPECT_FALSE(run(update_group("g-missing", changes))) << "404";

  // The group exists, so the request itself can succeed; it is the answer without its two required
  // flags that must be refused.
  stand_in().put_state("groups/g-bad", {{"group_id", "g-bad"}, {"name", "Cats"}});  // no flags: malformed
  EXPECT_FALSE(run(update_group("g-bad", changes)));

  // path_segment refuses this id for its "/". Joined as it stands, "/v1/groups/../me" would
  // resolve to "/v1/me", which is why that path is checked for requests.
  EXPECT_FALSE(run(update_group("../me", changes)));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/me").empty()) << "an id that leaves the group path";

  // Clears the requests recorded so far; the PATCHes sent above would otherwise fail the empty
  // check below.
  stand_in().reset();
  le_mode::LeInspectionState target;
  le_mode::LE_INSPECTING.set(target);
  EXPECT_FALSE(run(update_group("g-bad", changes)));
  EXPECT_TRUE(stand_in().requests().empty()) << "refused while inspecting";
}

TEST(GroupLists, TheStoredListsReadBackAndTheSlugLookupFallsBackToEmpty) {
  app_client_store::testing::start_fresh_account();
  wire::UserGroupRecord row;
  row.set_id("g1");
  row.set_name("Cats");
  row.set_photo_url("https://p/1");
  save_user_groups({row});
  GROUP_PHOTOS.set({{"g1", "https://p/2"}});
  save_group_photos();
  // Drops the values held in memory, so the peeks below have to find what was saved.
  veltra::reset_all_global_signals();

  ASSERT_EQ(USER_GROUPS.peek().size(), 1u);
  EXPECT_EQ(USER_GROUPS.peek()[0], row);
  EXPECT_EQ(GROUP_PHOTOS.peek(), (GroupTextMap{{"g1", "https://p/2"}}));
  EXPECT_EQ(group_url_slug_of("g1"), Texts("Cats", ""));
  // g1 now has a name from its row and a slug from this map, while g2 has no row and so gets a
  // slug alone.
  SERVER_GROUP_URL_SLUGS.set({{"g1", "cats12345x"}, {"g2", "dogs12345x"}});
  EXPECT_EQ(group_url_slug_of("g1"), Texts("Cats", "cats12345x"));
  EXPECT_EQ(group_url_slug_of("g2"), Texts("", "dogs12345x"));
  EXPECT_EQ(group_url_slug_of("g3"), Texts("", ""));
  // The slug "ignored123" must lose to the one in SERVER_GROUP_URL_SLUGS, while the name "Dogs"
  // fills the gap.
  GroupRecord cached{"g2", "Dogs", "", "ignored123", "", "", false, 0, false, "", "", std::nullopt};
  // g3 has neither a row nor a server slug, so both parts come from this record.
  GroupRecord other{"g3", "Birds", "", "birds1234x", "", "", false, 0, false, "", "", std::nullopt};
  GROUP_RECORD_CACHE.set({{"g2", cached}, {"g3", other}});
  EXPECT_EQ(group_url_slug_of("g2"), Texts("Dogs", "dogs12345x")) << "the record fills only what is missing";
  EXPECT_EQ(group_url_slug_of("g3"), Texts("Birds", "birds1234x"));
  // Leaves no lists or cached records behind for a later test.
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::groups_api
