// The composer's "@" and "#" completions: the token at the end of the text,
// the choices per chat kind, and the lists built from the group state.
#include "src/ui/chat_view/composer/mention_suggestions.h"
#include "src/ui/chat_messages_api/account/testing/cached_profile.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"

namespace tavik::chat_view {
namespace {

using api::testing::cache_profile;

constexpr const char* kGroup = "grp-garden";

std::vector<std::string> keys_of(const std::vector<MentionChoice>& choices) {
  std::vector<std::string> keys;
  for (const MentionChoice& c : choices) keys.push_back(c.key);
  return keys;
}

class MentionSuggestions : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid7");
    group_members::GROUP_ROLES.set({{kGroup, {{"r-1", false, 1}, {"r-2", false, 2}}}});
    group_members::ROLE_RENAMES.set({{group_members::group_scoped_key(kGroup, "r-1"), "Seed Keepers"},
                                     {group_members::group_scoped_key(kGroup, "r-2"), "Weeders"}});
    group_members::GROUP_MEMBERS.with_mut([](auto& groups) {
      groups[kGroup] = {{"tavikaccountid7", "avery", "Avery", "", false},
                        {"tavikaccountid9001", "blake", "Blake Rivers", "", false},
                        {"tavikaccountid9002", "Casey", "Casey Moor", "", false},
                        {"tavikaccountid9004", "casey", "Casey Two", "", false},
                        {"tavikaccountid9003", "drew", "Drew Lane", "", false}};
    });
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static std::vector<std::string> group_keys(std::string_view text) {
    return keys_of(mention_choices_for_chat(text, "chan", true, kGroup, ""));
  }
};

TEST_F(MentionSuggestions, TokenAtTheEnd) {
  const struct {
    const char* text;
    std::optional<std::string> query;
  } cases[] = {
      {"@", ""},        {"hi @", ""},     {"@DrE", "dre"},     {"hi\n@bl", "bl"},
      {"mail@dre", {}}, {"hi @dre ", {}}, {"hi", {}},          {"", {}},
      {"@@", {}},       {"a @b@c", {}},   {"hi\u00a0@x", "x"}, {"@caf\u00e9", "caf\u00e9"},
  };
  for (const auto& c : cases) EXPECT_EQ(suggestion_query(c.text, '@'), c.query) << c.text;
  EXPECT_EQ(suggestion_query("see #Seed", '#'), "seed");
  EXPECT_EQ(suggestion_query("see #seed", '@'), std::nullopt);
}

TEST_F(MentionSuggestions, MentionKeys) {
  EXPECT_EQ(mention_key("Seed Keepers"), "seed_keepers");
  EXPECT_EQ(mention_key("  --Role 2!! "), "role_2");
  EXPECT_EQ(mention_key("Zo\u00eb"), "zo");
  EXPECT_EQ(mention_key("!!"), "");
}

TEST_F(MentionSuggestions, GroupChoicesEdgeCases) {
  // Space then "@": the first six, unfiltered, everyone first, then roles,
  // then members by handle; the user and a second "casey" are left out.
  EXPECT_EQ(group_keys("hello @"),
            (std::vector<std::string>{"everyone", "member", "seed_keepers", "weeders", "blake", "Casey"}));
  // A word directly followed by "@" offers nothing.
  EXPECT_TRUE(group_keys("mail@dr").empty());
  // The text starts with "@" and letters: label or key, case ignored.
  EXPECT_EQ(group_keys("@DRE"), (std::vector<std::string>{"drew"}));
  EXPECT_EQ(group_keys("@cas"), (std::vector<std::string>{"Casey"}));
  // A role label with spaces through its key.
  EXPECT_EQ(group_keys("@seed_k"), (std::vector<std::string>{"seed_keepers"}));
  // Trailing white space offers nothing.
  EXPECT_TRUE(group_keys("@dre ").empty());
  const auto drew = mention_choices_for_chat("@dre", "chan", true, kGroup, "");
  EXPECT_EQ(drew, (std::vector<MentionChoice>{{"Drew Lane", "drew"}}));
}

TEST_F(MentionSuggestions, ChatKinds) {
  EXPECT_EQ(mention_choices_for_chat("@", "app-dm:x", false, "app-dm:x", "Drew Lane"),
            (std::vector<MentionChoice>{{"Drew Lane", "drew_lane"}, {"Everyone", "everyone"}}));
  EXPECT_EQ(mention_choices_for_chat("@ev", "app-dm:x", false, "app-dm:x", "Drew Lane"),
            (std::vector<MentionChoice>{{"Everyone", "everyone"}}));
  EXPECT_TRUE(mention_choices_for_chat("@", "home", false, "home", "").empty());
  EXPECT_TRUE(mention_choices_for_chat("@", "self", false, "self", "").empty());
  // "#" only in groups.
  EXPECT_TRUE(channel_choices_for_group("#", false, "app-dm:x").empty());
}

TEST_F(MentionSuggestions, ChannelsFromTheCache) {
  EXPECT_TRUE(channel_choices_for_group("#", true, kGroup).empty());  // nothing cached
  for (const char* name : {"welcome-lobby", "general", "seed-swap", "random"}) {
    wire::ChannelRecord record;
    record.set_channel_uuid(std::string("c-") + name);
    record.set_name(name);
    chat_list::put_cached_channel(kGroup, record);
  }
  EXPECT_EQ(channel_choices_for_group("#", true, kGroup),
            (std::vector<std::string>{"Welcome Lobby", "general", "seed-swap", "random"}));
  EXPECT_EQ(channel_choices_for_group("swap #SE", true, kGroup), (std::vector<std::string>{"seed-swap"}));
  EXPECT_TRUE(channel_choices_for_group("x#se", true, kGroup).empty());
}

// The open group's members as mention entries, and the group's channels as
// "#" suggestions.
// A direct message offers its peer by the user name they have, the handle a
// mention resolves; without one known, by the key of their name.
TEST_F(MentionSuggestions, ADirectMessagesPeerIsOfferedByAHandleThatExists) {
  cache_profile("tavikaccountid9001", "Blake Rivers", "blake");
  EXPECT_EQ(
      mention_choices_for_chat("@bl", "app-dm:tavikaccountid7-tavikaccountid9001", false, "", "Blake Rivers"),
      (std::vector<MentionChoice>{{"Blake Rivers", "blake"}}));
  EXPECT_EQ(
      mention_choices_for_chat("@ca", "app-dm:tavikaccountid7-tavikaccountid9002", false, "", "Casey Moor"),
      (std::vector<MentionChoice>{{"Casey Moor", "casey_moor"}}));
}

group_members::GroupMember member(std::string id, std::string username, std::string display = "",
                                  std::string nickname = "") {
  group_members::GroupMember row;
  row.tavikaccountid = std::move(id);
  row.username = std::move(username);
  row.display_name = std::move(display);
  row.nickname = std::move(nickname);
  return row;
}

google::protobuf::RepeatedPtrField<wire::ChannelRecord> channels(std::initializer_list<const char*> names) {
  google::protobuf::RepeatedPtrField<wire::ChannelRecord> list;
  for (const char* name : names) list.Add()->set_name(name);
  return list;
}

class MentionMemberHelpers : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(MentionMemberHelpers, MemberEntriesTable) {
  cache_profile("tavikaccountid44", "Cached Name", "cachedhandle");
  const std::vector<group_members::GroupMember> members{
      member("tavikaccountid7", "me", "Me"),               // the signed-in account
      member("tavikaccountid40", "Drew", "Drew Lane"),     //
      member("tavikaccountid41", "drew", "Another Drew"),  // the same handle in another case
      member("tavikaccountid42", "", "", "Nick"),          // a nickname, no handle
      member("tavikaccountid43", "", ""),                  // nothing to call it by
      member("tavikaccountid44", "  ", "Shown"),           // the handle from the cached profile
      member("tavikaccountid45", "nick", "", "Nick"),      // the key "nick" is taken
  };
  group_members::GROUP_MEMBERS.with_mut([&](auto& groups) { groups["grp"] = members; });
  std::set<std::string, std::less<>> used;
  const std::vector<MentionMember> entries =
      group_member_entries(members, "grp", std::string("tavikaccountid7"), used);
  EXPECT_EQ(entries,
            (std::vector<MentionMember>{{"Drew Lane", "Drew"}, {"Nick", ""}, {"Shown", "cachedhandle"}}));
  EXPECT_EQ(used, (std::set<std::string, std::less<>>{"drew", "nick", "cachedhandle"}));
  // The caller's set carries over: a second pass offers only the account
  // that was skipped as the user's own.
  EXPECT_EQ(group_member_entries(members, "grp", std::nullopt, used),
            (std::vector<MentionMember>{{"Me", "me"}}));
}

TEST_F(MentionMemberHelpers, ChannelSuggestionsTable) {
  const auto list = channels(
      {"welcome-lobby", "general", "  ", "seed-swap", "general", "random", "Events", "trades", "archive"});
  std::set<std::string, std::less<>> produced;
  EXPECT_EQ(
      channel_suggestions(list, "", produced, 6),
      (std::vector<std::string>{"Welcome Lobby", "general", "seed-swap", "random", "Events", "trades"}));

  produced.clear();
  EXPECT_EQ(channel_suggestions(list, "e", produced, 3),
            (std::vector<std::string>{"Welcome Lobby", "general", "seed-swap"}));
  produced.clear();
  EXPECT_EQ(channel_suggestions(list, "ev", produced, 6), (std::vector<std::string>{"Events"}));
  // The query is compared as given: capitals find nothing.
  produced.clear();
  EXPECT_TRUE(channel_suggestions(list, "EV", produced, 6).empty());
  produced = {"general"};
  EXPECT_EQ(channel_suggestions(list, "gen", produced, 6), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavik::chat_view
