#include <glib.h>
#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_channels.h"
#include "src/ui/groups_api/group_config.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/proto/group_records.pb.h"
#include "src/ui/groups_api/saved_messages.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"

namespace tavik::groups_api {
namespace {

using nlohmann::json;

// GLib allocates the text with a closing zero, so it is copied into a string before being freed.
std::string base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

// The decoder reports the size, so zero bytes inside a protobuf body survive the copy; reading up
// to the first zero would cut it short.
std::string unbase64(const std::string& text) {
  gsize size = 0;
  guchar* decoded = g_base64_decode(text.c_str(), &size);
  std::string bytes(reinterpret_cast<const char*>(decoded), size);
  g_free(decoded);
  return bytes;
}

class Groups : public api::StandInTest {
 protected:
  static std::vector<std::string> channel_queries(const std::string& group) {
    std::vector<std::string> queries;
    for (const auto& request : stand_in().requests("chat_api", "/v1/groups/" + group + "/channels")) {
      queries.push_back(request.at("query"));
    }
    return queries;
  }

  // A helper that returns a value can't use ASSERT_TRUE, which needs a void function, so a failed
  // parse is recorded and the message is still returned.
  static FetchGroupConfigResponse stored_config(const std::string& group) {
    FetchGroupConfigResponse stored;
    EXPECT_TRUE(stored.ParseFromString(
        unbase64(stand_in().get_state("groups/" + group + "/config").at("body_base64").get<std::string>())));
    return stored;
  }

  // Plants a 200 reply through the fault list, which lets a test send pages that seeded state
  // would not produce. The path pattern covers whichever group is asked for.
  static void answer_channels_with(const ListChannelsResponse& page, int count) {
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/groups/*"},
                          {"status", 200},
                          {"content_type", "application/x-protobuf"},
                          {"body_base64", base64(page.SerializeAsString())},
                          {"count", count}});
  }
};

TEST_F(Groups, ChannelListsArePagedByCursor) {
  // 250 channels in pages of 100 make three requests (100, 100, 50), with cursors p100 and p200.
  // The spaces around the id must be gone before the path is built.
  stand_in().put_state("groups/g1/channels", {{"count", 250}});
  auto channels = run(list_all_group_channels_bounded(" g1 "));
  ASSERT_TRUE(channels);
  // Asserted, not just expected, because front() and back() below are undefined on an empty list.
  ASSERT_EQ(channels->size(), 250u);
  EXPECT_EQ(channels->front().channel_uuid(), "g1-ch0");
  EXPECT_EQ(channels->back().channel_uuid(), "g1-ch249");
  EXPECT_EQ(channel_queries("g1"),
            (std::vector<std::string>{"limit=100", "limit=100&cursor=p100", "limit=100&cursor=p200"}));

  stand_in().put_state("groups/g2/channels", {{"count", 3}});
  EXPECT_EQ(run(list_all_group_channels_bounded("g2"))->size(), 3u);
  EXPECT_EQ(channel_queries("g2"), (std::vector<std::string>{"limit=100"})) << "one page, no cursor";
}

TEST_F(Groups, ChannelListsStopAtTheirLimits) {
  // Exactly at the limit: 5 pages of 100 are accepted because the fifth one ends the list.
  stand_in().put_state("groups/g3/channels", {{"count", 500}});
  EXPECT_EQ(run(list_all_group_channels_bounded("g3"))->size(), 500u) << "five full pages";

  // After the fifth page 100 channels remain, so the call fails instead of returning the first 500
  // as if they were the whole list.
  stand_in().put_state("groups/g4/channels", {{"count", 600}});
  EXPECT_FALSE(run(list_all_group_channels_bounded("g4")));
  EXPECT_EQ(channel_queries("g4").size(), 5u) << "a sixth page is never asked for";

  // One page holds all 501, so the page limit is not reached and the separate limit on the number
  // of channels must refuse it.
  stand_in().put_state("groups/g5/channels", {{"count", 501}, {"page_size", 501}});
  EXPECT_FALSE(run(list_all_group_channels_bounded("g5"))) << "501 channels, though the pages ended";

  // This page names the same cursor each time. The second reply repeats the cursor just used, and
  // the listing must give up there after two requests. Unescaped, the "&" in the cursor would
  // start another query parameter.
  ListChannelsResponse circular;
  circular.add_channels()->set_channel_uuid("x");
  circular.set_next_cursor("again&x+y");
  answer_channels_with(circular, 3);
  EXPECT_FALSE(run(list_all_group_channels_bounded("g6")));
  EXPECT_EQ(channel_queries("g6"), (std::vector<std::string>{"limit=100", "limit=100&cursor=again%26x%2By"}))
      << "the cursor is a query value";

  // A slash or question mark in an id would change the path or begin a query, and a blank id names
  // no group, so these must fail.
  EXPECT_FALSE(run(list_all_group_channels_bounded("g7/../me")));
  EXPECT_FALSE(run(list_all_group_channels_bounded("g7?x=1")));
  EXPECT_FALSE(run(list_all_group_channels_bounded("  ")));
  EXPECT_TRUE(channel_queries("g7").empty());
}

TEST_F(Groups, AConfigWriteKeepsFieldsTheClientNeverRead) {
  FetchGroupConfigResponse seeded;
  auto* config = seeded.mutable_config();
  config->set_name("Old name");
  config->add_group_owners("tavikaccountid7");
  // The client's message declares no fields 16 and 3, so parsing puts them in the unknown set.
  // They stand for settings this client can carry but not read.
  auto* extra = config->GetReflection()->MutableUnknownFields(config);
  extra->AddLengthDelimited(16, "a later setting");
  extra->AddVarint(3, 1);
  stand_in().put_state("groups/g1/config", {{"body_base64", base64(seeded.SerializeAsString())}});

  auto read = run(fetch_group_config("g1"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name(), "Old name");

  // Built from nothing, this message has no unknown fields, so the two found after the write must
  // have been added from elsewhere than the caller's snapshot.
  wire::GroupConfigSnapshot change;  // composed from the client's own state
  change.set_name("New name");
  change.add_group_owners("tavikaccountid7");
  run(put_group_config("g1", change));

  const auto stored = stored_config("g1");
  EXPECT_EQ(stored.config().name(), "New name");
  const auto& unknown = stored.config().GetReflection()->GetUnknownFields(stored.config());
  // Asserted first, as field(0) and field(1) need both entries. The order is the one they were
  // seeded in, 16 before 3, not by number.
  ASSERT_EQ(unknown.field_count(), 2);
  EXPECT_EQ(unknown.field(0).number(), 16);
  EXPECT_EQ(unknown.field(0).length_delimited(), "a later setting");
  EXPECT_EQ(unknown.field(1).number(), 3);

  // A snapshot that came from a fetch may already carry the extra fields; adding them again would
  // leave four instead of two.
  run(put_group_config("g1", *read));
  const auto again = stored_config("g1");
  EXPECT_EQ(again.config().GetReflection()->GetUnknownFields(again.config()).field_count(), 2)
      << "not written twice";
}

TEST_F(Groups, AConfigWriteEncodesWhatTheSnapshotHolds) {
  // Setting the name to an empty string differs from not setting it: the field is present and must
  // reach the wire.
  wire::GroupConfigSnapshot named_empty;
  named_empty.set_name("");
  auto* role = named_empty.add_roles();
  role->set_name("mods");
  run(put_group_config("g2", named_empty));
  // The outer 0x0b counts 11 bytes: 8 for the role (tag, length 6, then the 6 bytes of its name
  // field) and 3 for the name. Tag 17 with a length is 17 * 8 + 2 = 138, written as 8a 01,
  // followed by length 0. The size 13 is passed because the bytes end in a zero.
  std::string body = stand_in().requests("chat_api", "/v1/groups/g2/config").at(0).at("body_base64");
  // config { roles { name: "mods" } name: "" }
  EXPECT_EQ(unbase64(body), std::string("\x0a\x0b\x0a\x06\x0a\x04mods\x8a\x01\x00", 13));

  // An empty snapshot still sends a config of length 0, while nullopt below sends no bytes at all.
  // The indexes 0, 1 and 2 hold because a put adds one request on this path.
  run(put_group_config("g2", wire::GroupConfigSnapshot{}));
  body = stand_in().requests("chat_api", "/v1/groups/g2/config").at(1).at("body_base64");
  EXPECT_EQ(unbase64(body), std::string("\x0a\x00", 2)) << "no name, no tag 17";

  run(put_group_config("g2", std::nullopt));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/groups/g2/config").at(2).at("body_base64"), "");

  // A server error and a group that was not seeded both come back as a failure, not as an empty
  // config.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/groups/g9/config"}, {"status", 500}});
  EXPECT_FALSE(run(fetch_group_config("g9")));
  EXPECT_FALSE(run(fetch_group_config("g10"))) << "404";
}

TEST_F(Groups, SavedMessagesKeepTheOrderAndDropTheSender) {
  // Message 9 is listed before message 3, so sorting by id would show. The second entry leaves out
  // most members to check that they become empty strings, zeros and false.
  stand_in().put_state("saved", {{"saved",
                                  {{{"message_id", 9},
                                    {"channel_id", "g1:c1"},
                                    {"saved_at_ms", 30},
                                    {"body", "second"},
                                    {"sender_tavikaccountid", "tavikaccountid9"},
                                    {"sender_name", "Nine"},
                                    {"source_name", "Group"},
                                    {"source_handle", "grp"},
                                    {"is_group", true},
                                    {"created_at_ms", 20}},
                                   {{"message_id", 3}, {"channel_id", "app-dm:x"}, {"body", "first"}}}}});
  auto saved = run(fetch_saved_messages());
  ASSERT_TRUE(saved);
  // The numbers are message id, saved time and created time. They share a type, so distinct values
  // (9, 30, 20) reveal a swap.
  EXPECT_EQ(*saved, (std::vector<SavedMessageSummary>{{"g1:c1", "second", "Group", "grp", 9, 30, 20, true},
                                                      {"app-dm:x", "first", "", "", 3, 0, 0, false}}));
  // With the client's store reset the fetch fails, though the test changed nothing on the server.
  app_client_store::testing::reset_store();
  EXPECT_FALSE(run(fetch_saved_messages()));
}

TEST(NameText, OneTo200BytesWithoutControlsOrSlashes) {
  // 67 characters of 3 bytes are 201 bytes, one too many although far fewer than 200 characters.
  // Dropping one character leaves 198 bytes, which pass: the limit counts bytes.
  std::string three_byte;
  for (int n = 0; n < 67; ++n) three_byte += "\u20ac";  // 201 bytes
  struct Case {
    std::string text;
    bool valid;
  };
  // The second case is 202 bytes but 200 once trimmed. U+0085 is code point 133, inside the
  // refused range 127 to 159, and takes two bytes, so the check has to decode characters.
  const std::vector<Case> cases = {
      {std::string(200, 'g'), true},
      {" " + std::string(200, 'g') + " ", true},
      {std::string(201, 'g'), false},
      {three_byte, false},
      {three_byte.substr(3), true},
      {"a\tb", false},
      {"a/b", false},
      {"a\\b", false},
      {"a\xc2\x85z", false},  // U+0085
      {"   ", false},
      {"", false},
      {"Caf\u00e9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_name_text(c.text), c.valid) << c.text;
}

TEST_F(Groups, SearchedCommunitiesKeepTheNewestRevisionAndName) {
  // Repeating g1 at revision 1 keeps "One" and 2 but moves it behind g2; updating g2 then moves
  // that last, giving g1, g2. Revision 0 keeps g3 out.
  remember_searched_community("g1", "One", 2);
  remember_searched_community("g2", "Two", 1);
  remember_searched_community("g1", "Old one", 1);  // lower revision: unchanged, newest
  remember_searched_community("g2", "", 5);         // empty name keeps the stored one
  remember_searched_community("g3", "Three", 0);
  EXPECT_EQ(SEARCHED_COMMUNITIES.peek(),
            (std::vector<SearchedCommunity>{{"g1", "One", 2}, {"g2", "Two", 5}}));
  // 2 stored and 130 new entries make 132, so the four oldest go (g1, g2, x0, x1) and x2 is first.
  for (int n = 0; n < 130; ++n) remember_searched_community("x" + std::to_string(n), "X", 1);
  EXPECT_EQ(SEARCHED_COMMUNITIES.peek().size(), kMaxSearchedCommunities);
  EXPECT_EQ(SEARCHED_COMMUNITIES.peek().front().group_id, "x2");

  // 199 letters and one accented character are 200 characters but 201 bytes, so the name limit
  // counts characters, unlike the byte limit for ids.
  remember_searched_community(" g9 ", "  " + std::string(199, 'n') + "\u00e9\u00e9 ", 1);
  EXPECT_EQ(SEARCHED_COMMUNITIES.peek().back(),
            (SearchedCommunity{"g9", std::string(199, 'n') + "\u00e9", 1}))
      << "trimmed, then 200 characters";
}

TEST_F(Groups, TheNewestRevisionOfRowRecordAndSearchSaysWhetherAGroupIsOpen) {
  EXPECT_FALSE(group_open_flag("g1")) << "nothing known";
  EXPECT_FALSE(is_visited_community("g1"));
  // A search entry holds no flag of its own; being in the list counts as searchable.
  remember_searched_community("g1", "One", 3);
  EXPECT_TRUE(group_open_flag("g1"));
  EXPECT_TRUE(is_visited_community("g1"));
  GroupRecord record;
  record.group_id = "g1";
  record.searchable = false;
  record.searchability_revision = 3;
  GROUP_RECORD_CACHE.set({{"g1", record}});
  EXPECT_FALSE(group_open_flag("g1")) << "the record comes before the search entry on a tie";
  wire::UserGroupRecord row;
  row.set_id("g1");
  row.set_searchable(true);
  row.set_searchability_revision(3);
  USER_GROUPS.set({row});
  EXPECT_TRUE(group_open_flag("g1")) << "and the row before both";
  // Revision 4 now beats the row's 3, so the closed record wins although rows come first on a tie.
  record.searchability_revision = 4;
  GROUP_RECORD_CACHE.set({{"g1", record}});
  EXPECT_FALSE(group_open_flag("g1"));
  // The search entry is still stored; membership alone ends the visited state.
  note_server_group_ids({record});
  EXPECT_FALSE(is_visited_community("g1")) << "one of the user's groups";
}

}  // namespace
}  // namespace tavik::groups_api
