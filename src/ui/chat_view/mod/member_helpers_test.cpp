// Typed member keys as account ids, the open group's members as mention
// entries, and the group's channels as "#" suggestions.
#include "src/ui/chat_view/mod/member_helpers.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/composer/mention_suggestions.h"

namespace tavik::chat_view {
namespace {

// Both fields are optional so that a case can leave out the user name and force the lookup through
// the cached profile.
friends_api::FriendEntry friend_of(std::optional<std::string> id, std::optional<std::string> username) {
  friends_api::FriendEntry entry;
  entry.tavikaccountid = std::move(id);
  entry.username = std::move(username);
  return entry;
}

// Puts a profile in the cache, the second source of a user name when the friend entry or the
// member row carries none.
void cache_profile(const std::string& id, const std::string& display, const std::string& username) {
  store::CachedContact contact;
  contact.set_tavikaccountid(id);
  contact.set_display_name(display);
  contact.set_username(username);
  api::store_cached_contact(contact);
}

// Display name and nickname default to empty, so a row states just the names its case is about.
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

// A fresh account at both ends keeps the profiles a test caches away from its neighbours.
class MemberHelpers : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Keys are answered in order. "DREW" meets two friends called "drew": the first has a blank id and
// is passed over, so the answer is tavikaccountid30. "KIMMY" matches no friend's own user name and
// is found through the cached profile of tavikaccountid41.
TEST_F(MemberHelpers, MemberKeysTable) {
  cache_profile("tavikaccountid41", "Kim", "kimmy");
  const std::vector<friends_api::FriendEntry> friends{
      friend_of("  ", "drew"),  // a blank id never answers
      friend_of("tavikaccountid30", "drew"), friend_of("tavikaccountid31", "blake"),
      friend_of("tavikaccountid41", std::nullopt),  // named by its cached profile only
  };
  // `ids` is compared in full, so order and repeats count: two spellings of one friend must give
  // the id twice, and an unknown key must leave no gap.
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> ids;
  } cases[] = {
      {"an account key passes without a friend", {"tavikaccountid999"}, {"tavikaccountid999"}},
      {"capitals match a lower-case user name", {"DREW"}, {"tavikaccountid30"}},
      {"the same friend twice comes twice", {"blake", "Blake"}, {"tavikaccountid31", "tavikaccountid31"}},
      {"the cached profile's user name", {"KIMMY"}, {"tavikaccountid41"}},
      {"a display name is no user name", {"kim"}, {}},
      {"an unknown key gives nothing and the rest go on", {"nobody", "blake"}, {"tavikaccountid31"}},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_member_keys(c.keys, friends), c.ids) << c.what;
}

// Each member is offered under a lower-case key, the handle or, without one, the name shown.
// "Drew" takes the key "drew", so the later "drew" is dropped; "Nick" without a handle takes
// "nick", which shuts out the last member, whose handle is "nick".
TEST_F(MemberHelpers, MemberEntriesTable) {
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
  // The same rows go in under "grp", so a lookup by group id agrees with the list passed in.
  group_members::GROUP_MEMBERS.with_mut([&](auto& groups) { groups["grp"] = members; });
  std::set<std::string, std::less<>> used;
  const std::vector<MentionMember> entries =
      group_member_entries(members, "grp", std::string("tavikaccountid7"), used);
  // For tavikaccountid44 the two names come from different places: the row's "Shown" wins over
  // "Cached Name", while its blank handle is filled from the cache.
  EXPECT_EQ(entries,
            (std::vector<MentionMember>{{"Drew Lane", "Drew"}, {"Nick", ""}, {"Shown", "cachedhandle"}}));
  // The keys are folded to lower case, yet the entries above keep "Drew" and "Nick" as written.
  EXPECT_EQ(used, (std::set<std::string, std::less<>>{"drew", "nick", "cachedhandle"}));
  // The caller's set carries over: a second pass offers only the account
  // that was skipped as the user's own.
  EXPECT_EQ(group_member_entries(members, "grp", std::nullopt, used),
            (std::vector<MentionMember>{{"Me", "me"}}));
}

// The blank name and the second "general" are skipped and take up none of the limit, so six
// suggestions reach as far as "trades" and "archive" is cut off. "welcome-lobby" comes back as
// "Welcome Lobby", while "seed-swap" stays as it is.
TEST_F(MemberHelpers, ChannelSuggestionsTable) {
  const auto list = channels(
      {"welcome-lobby", "general", "  ", "seed-swap", "general", "random", "Events", "trades", "archive"});
  std::set<std::string, std::less<>> produced;
  EXPECT_EQ(
      channel_suggestions(list, "", produced, 6),
      (std::vector<std::string>{"Welcome Lobby", "general", "seed-swap", "random", "Events", "trades"}));

  // `produced` remembers what was offered, so it is emptied between queries. "Events", "trades"
  // and "archive" contain an "e" too, but the limit of 3 is reached first.
  produced.clear();
  EXPECT_EQ(channel_suggestions(list, "e", produced, 3),
            (std::vector<std::string>{"Welcome Lobby", "general", "seed-swap"}));
  produced.clear();
  // The channel name is folded to lower case before the comparison, which is how "ev" finds
  // "Events".
  EXPECT_EQ(channel_suggestions(list, "ev", produced, 6), (std::vector<std::string>{"Events"}));
  // The query is compared as given: capitals find nothing.
  produced.clear();
  EXPECT_TRUE(channel_suggestions(list, "EV", produced, 6).empty());
  // "general" is the one name that contains "gen", and as it counts as offered already, nothing is
  // left.
  produced = {"general"};
  EXPECT_EQ(channel_suggestions(list, "gen", produced, 6), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavik::chat_view
