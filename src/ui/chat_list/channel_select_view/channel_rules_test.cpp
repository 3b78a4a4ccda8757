// The channel view's rules that need no service: layout defaults and
// reconcile, rename cleanup, moves, names and the delete confirmation.
#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/channel_select_view/channel_actions.h"
#include "src/ui/chat_list/channel_select_view/channel_layout.h"
#include "src/ui/chat_list/channel_service/channel_reorder.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"

namespace tavik::channel_select_view {
namespace {

using Names = std::vector<std::string>;

// The rules under test read process-wide stores, so the account is reset both before and after
// each test; a test that relies on a group having no cache would otherwise depend on what ran
// earlier.
class ChannelRules : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // The group's cache: each name with its id and display order; "~" marks archived.
  static void cache(const std::string& group, const Names& names) {
    // The list is built from nothing and replaces the group's whole entry, so a second call for
    // the same group leaves none of the first call's records. The display order is the position in
    // the argument, counted from 0.
    chat_list::ChannelRecordsList list;
    int order = 0;
    for (const std::string& n : names) {
      wire::ChannelRecord* r = list.add_entries();
      const bool archived = n.starts_with("~");
      r->set_name(archived ? n.substr(1) : n);
      // The id comes from the name after the mark is taken off, so "~x" is stored as name "x" with
      // id "id-x".
      r->set_channel_uuid("id-" + r->name());
      r->set_display_order(order++);
      if (archived) r->set_archived_at("2026-01-01T00:00:00Z");
    }
    chat_list::GROUP_CHANNELS_CACHE.with_mut(
        [&](chat_list::GroupChannelsCacheMap& c) { (*c.mutable_entries())[group] = list; });
  }
};

TEST_F(ChannelRules, TheDefaultLayoutAndTheReconcile) {
  EXPECT_EQ(with_default_layout({})->at("Channels"), (Names{"welcome-lobby", "general"}));
  // An empty optional means there is nothing to add. The view relies on it to save the layout at
  // mount only when the default was really put in.
  EXPECT_FALSE(with_default_layout({{"Channels", {}}})) << "an entry, even empty, stays";

  const struct {
    const char* what;
    Names service;
    Names archived;
    Names layout;
    // No value means the layout is already right or can't be judged yet, and the caller then
    // neither sets nor saves anything.
    std::optional<Names> expected;
  } cases[] = {
      {"the service's channels replace the old ones",
       {"b", "c"},
       {},
       {"welcome-lobby", "a", "b"},
       Names{"welcome-lobby", "b", "c"}},
      {"the lobby keeps its index", {"a", "b"}, {}, {"a", "welcome-lobby"}, Names{"a", "welcome-lobby", "b"}},
      {"an archived channel is left out, the index capped",
       {"a", "b"},
       {"B"},
       {"a", "welcome-lobby"},
       std::nullopt},
      {"archived records, repeats and the lobby's record are skipped",
       {"a", "~x", "A ", "Welcome-Lobby"},
       {},
       {"welcome-lobby"},
       Names{"welcome-lobby", "a"}},
      {"no live channel changes nothing", {"~a"}, {}, {"welcome-lobby", "general"}, std::nullopt},
  };
  // Traced for the third row: "B" archives "b" because case is ignored, which leaves "a" alone.
  // The lobby stood at index 1, which still fits a list of one name, so the result equals the
  // layout and no value comes back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cache("g1", c.service);
    // Both stores are overwritten for each row, so no archive mark or channel carries over from
    // the row before.
    chat_list::ARCHIVED_CHANNELS.set({{"g1", c.archived}});
    EXPECT_EQ(reconciled_channels("g1", {{"Channels", c.layout}}), c.expected);
  }
  // Without a cached list there is nothing to compare with, so the layout has to survive until the
  // channels have loaded.
  EXPECT_EQ(reconciled_channels("g-uncached", {{"Channels", {"x"}}}), std::nullopt);
}

TEST_F(ChannelRules, ListedNamesDropTheGroupsLocalRenames) {
  // The keys read group, category, "added" and name, joined by "::". The first one ends in a space
  // and the listed name below starts with one, so the match has to trim as well as ignore case.
  chat_list::CHANNEL_RENAMES.set({{"g1::Channels::added::General ", "Announcements"},
                                  {"g1::Channels::added::other", "Kept"},
                                  {"g2::Channels::added::general", "Other group"},
                                  {"not a key", "Kept too"}});
  drop_listed_renames("g1", {" general"});
  EXPECT_EQ(chat_list::CHANNEL_RENAMES.peek(),
            (chat_list::TextMap{{"g1::Channels::added::other", "Kept"},
                                {"g2::Channels::added::general", "Other group"},
                                {"not a key", "Kept too"}}));
}

TEST_F(ChannelRules, MovesStayInsideTheListAndNeverCrossTheLobby) {
  cache("g1", {"general", "random"});
  // "mine" has no record in the cache; this key of group and name is what makes it a local channel
  // of the group.
  chat_list::add_local_channel_key("g1::mine");
  const Names start{"welcome-lobby", "general", "random", "mine"};
  // The rows count from the start list: "general" at index 1 would land on the lobby's 0, "mine"
  // at 3 would land on 4, past the end, and " RANDOM " goes from 2 to 1, the highest place open to
  // it.
  const struct {
    const char* what;
    std::string channel;
    int delta;
    std::optional<Names> expected;
  } cases[] = {
      {"past the lobby", "general", -1, std::nullopt},
      {"the lobby itself", "welcome-lobby", 1, std::nullopt},
      {"the last one down", "mine", 1, std::nullopt},
      {"a zero move", "general", 0, std::nullopt},
      {"a name not shown", "missing", 1, std::nullopt},
      {"up, matched ignoring case and spaces", " RANDOM ", -1,
       Names{"welcome-lobby", "random", "general", "mine"}},
      {"a local channel moves like any other", "mine", -1,
       Names{"welcome-lobby", "general", "mine", "random"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(channel_service::moved_channel_order("g1", start, c.channel, c.delta), c.expected);
  }
  // A group without cache still moves its local names.
  chat_list::add_local_channel_key("g-none::a");
  chat_list::add_local_channel_key("g-none::b");
  EXPECT_EQ(channel_service::moved_channel_order("g-none", {"welcome-lobby", "a", "b"}, "b", -1),
            (Names{"welcome-lobby", "b", "a"}));
  // Cleared by hand so that the three keys added above don't reach a later test.
  chat_list::LOCAL_CHANNEL_KEYS.signal().set({});
}

TEST_F(ChannelRules, NamesConfirmationsAndTheRenameCut) {
  EXPECT_EQ(new_channel_name({}), "new channel");
  EXPECT_EQ(new_channel_name({"New Channel"}), "new channel 2");
  EXPECT_EQ(new_channel_name({"new channel", "new channel 2"}), "new channel 3");
  // The lowest free number wins, not the highest plus one: the plain name and 3 are taken, so 2 is
  // given.
  EXPECT_EQ(new_channel_name({"new channel", "NEW CHANNEL 3"}), "new channel 2");

  for (const char* yes : {"confirm", "Confirm", "  CONFIRM  "}) EXPECT_TRUE(confirms_delete(yes)) << yes;
  // The whole trimmed text has to be the word; a longer word that merely starts with it doesn't
  // count.
  for (const char* no : {"confirm.", "", "con firm", "confirmed"}) EXPECT_FALSE(confirms_delete(no)) << no;

  const std::string fifty(50, 'x');
  EXPECT_EQ(committed_name(fifty), std::string(40, 'x'));
  std::string accents;
  for (int i = 0; i < 45; ++i) accents += "é";  // two bytes each
  // The 45 letters take 90 bytes and the first 40 of them 80. A cut at 40 bytes would leave 20
  // letters, and with other text could split one in the middle.
  EXPECT_EQ(cut_rename_text(accents).size(), 80u) << "40 characters, not 40 bytes";
  EXPECT_EQ(committed_name("   \t "), "");
  EXPECT_EQ(committed_name("  lounge  "), "lounge");
}

}  // namespace
}  // namespace tavik::channel_select_view
