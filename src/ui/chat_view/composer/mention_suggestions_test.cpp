// The composer's "@" and "#" completions: the token at the end of the text,
// the choices per chat kind, and the lists built from the group state.
#include "src/ui/chat_view/composer/mention_suggestions.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::chat_view {
namespace {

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

}  // namespace
}  // namespace tavik::chat_view
