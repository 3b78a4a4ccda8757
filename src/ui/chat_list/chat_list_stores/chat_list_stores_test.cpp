/*
 * Exercises the pin, archive and channel stores and the channel lookups against the client store
 * and a test server. Tests set signals and read back through the loaders, or reset the global
 * signals so that the next read comes from storage. Pin changes reach the server from a spawned
 * task, so that test waits for the request before it reads the body. LOCAL_CHANNEL_KEYS survives a
 * reset, so the test that fills it also empties it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_list {
namespace {

using nlohmann::json;

class ChatListStores : public api::StandInTest {
 protected:
  static std::size_t flag_posts(const std::string& chat) {
    return stand_in().requests("chat_api", "/v1/me/chat-view/" + chat).size();
  }
  // Reads the first request for the chat and throws if there is none, so wait for flag_posts
  // before calling it.
  static json flag_body(const std::string& chat) {
    return json::parse(
        stand_in().requests("chat_api", "/v1/me/chat-view/" + chat).at(0).at("body_text").get<std::string>());
  }
};

TEST_F(ChatListStores, PinnedTakesTheOverrideElseTheDefaultAndSelfAlways) {
  // "c" is left out so that its default decides both ways, while "self" gets a false override to
  // show that it is ignored.
  PIN_OVERRIDES.set({{"a", true}, {"b", false}, {"self", false}});
  struct Case {
    const char* id;
    bool by_default;
    bool pinned;
  } cases[] = {
      {"a", false, true}, {"b", true, false}, {"c", true, true}, {"c", false, false}, {"self", false, true}};
  for (const Case& c : cases) EXPECT_EQ(is_chat_pinned(c.id, c.by_default), c.pinned) << c.id;
}

TEST_F(ChatListStores, ArchivingUnpinsEveryPinnedChatButSelfAndTellsTheServerOnce) {
  PIN_OVERRIDES.set({{"a", true}, {"b", false}, {"self", true}});
  // "a" is listed twice to show that archiving removes both places.
  PINNED_ORDER.set({"x", "a", "self", "a"});
  save_archived_chats({"a", "b", "self"});
  EXPECT_EQ(reload_archived_chats(), (std::set<std::string>{"a", "b", "self"}));
  EXPECT_EQ(load_pin_overrides(), (PinOverrides{{"a", false}, {"b", false}, {"self", true}}));
  EXPECT_EQ(load_pinned_order(), (std::vector<std::string>{"x", "self"}));
  // The request may still be on its way when the save returns. An ASSERT stops the test here,
  // since flag_body needs that request.
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_posts("a") == 1; }));
  EXPECT_EQ(flag_body("a").at("pinned"), false);
  EXPECT_FALSE(flag_body("a").contains("archived"));
  // "b" was already overridden to false and "self" is exempt, so neither causes a request.
  EXPECT_EQ(flag_posts("b") + flag_posts("self"), 0u);
}

TEST_F(ChatListStores, ArchivingAnUnpinnedChatWritesOnlyTheArchivedSet) {
  PIN_OVERRIDES.set({{"b", false}});
  // Setting the signal also wrote its key. Removing the key lets the check below notice any fresh
  // write.
  app_client_store::remove_value(kPinOverridesKey);
  save_archived_chats({"b", "c"});
  EXPECT_FALSE(app_client_store::get_value<store::BoolMapValue>(kPinOverridesKey));
  EXPECT_FALSE(app_client_store::get_value<store::StringListValue>(kPinnedOrderKey));
  EXPECT_EQ(reload_archived_chats().size(), 2u);
}

TEST_F(ChatListStores, ADamagedStoredValueReadsAsTheDefault) {
  for (std::string_view key : {kPinnedOrderKey, kPinOverridesKey, kChannelRenamesKey, kArchivedChannelsKey,
                               std::string_view("app.chat.archived")}) {
    // Writes raw bytes past the typed layer. Each 0xff says that more of a varint follows, so the
    // data ends inside a field tag and cannot be parsed.
    app_client_store::detail::put_bytes(key, std::string("\xff\xff\xff", 3));
  }
  // Drops the values held in memory, so the peeks below have to load the damaged bytes.
  veltra::reset_all_global_signals();
  EXPECT_TRUE(PINNED_ORDER.peek().empty());
  EXPECT_TRUE(PIN_OVERRIDES.peek().empty());
  EXPECT_TRUE(CHANNEL_RENAMES.peek().empty());
  EXPECT_TRUE(ARCHIVED_CHANNELS.peek().empty());
  EXPECT_TRUE(reload_archived_chats().empty());
}

TEST_F(ChatListStores, StoresRoundTripThroughTheirKeys) {
  CHANNEL_RENAMES.set({{"c1", "General"}});
  ARCHIVED_CHANNELS.set({{"g1", {"old", "older"}}});
  save_added_channels("g1", {{"Talk", {"x", "y"}}});
  // Without the reset, the peeks would return the values just set and prove nothing about storage.
  veltra::reset_all_global_signals();
  EXPECT_EQ(CHANNEL_RENAMES.peek(), (TextMap{{"c1", "General"}}));
  EXPECT_EQ(ARCHIVED_CHANNELS.peek(), (TextListMap{{"g1", {"old", "older"}}}));
  EXPECT_EQ(load_added_channels("g1"), (TextListMap{{"Talk", {"x", "y"}}}));
  EXPECT_TRUE(load_added_channels("g2").empty());
}

wire::ChannelRecord channel(std::string uuid, std::string name, int order = 0, std::string created = "",
                            bool archived = false) {
  wire::ChannelRecord r;
  r.set_channel_uuid(std::move(uuid));
  r.set_name(std::move(name));
  r.set_display_order(order);
  r.set_created_at(std::move(created));
  // Only the presence of the field matters to ordered_group_channels, not its text.
  if (archived) r.set_archived_at("2025");
  return r;
}

// Replaces one group's records in a copy of the map, so other groups keep theirs, and then sets
// the signal once.
void cache(const std::string& group, std::vector<wire::ChannelRecord> records) {
  GroupChannelsCacheMap map = GROUP_CHANNELS_CACHE.peek();
  auto& list = (*map.mutable_entries())[group];
  list.clear_entries();
  for (auto& r : records) *list.add_entries() = std::move(r);
  GROUP_CHANNELS_CACHE.set(std::move(map));
}

TEST_F(ChatListStores, OrderedGroupChannelsSortsFiltersAndPlacesTheLobby) {
  // "Old" falls to the archived name "old", "gone" to its archive time, "Alpha" to the earlier
  // "alpha", and the blank and lobby names to their own tests. The three left share order 1:
  // "zeta" was created last, and "alpha" and "beta" tie on creation, so their names decide.
  cache("g1", {channel("1", "zeta", 1, "b"), channel("2", "beta ", 1, "a"), channel("3", "alpha", 1, "a"),
               channel("4", "Old", 0), channel("5", "gone", 0, "", true), channel("6", "WELCOME-LOBBY", 0),
               channel("7", "Alpha", 2), channel("8", "agree", 3), channel("9", "  ", 0)});
  ARCHIVED_CHANNELS.set({{"g1", {"old"}}});
  EXPECT_EQ(ordered_group_channels("g1", {}),
            (std::vector<std::string>{"welcome-lobby", "alpha", "beta", "zeta"}));

  // Only names made on this device join, at the end, the lobby where extra had it.
  add_local_channel_key("g1::new");
  // "ZETA" is marked but does not join, because the cached "zeta" equals it ignoring case.
  add_local_channel_key("g1::ZETA");
  EXPECT_EQ(ordered_group_channels("g1", {"stranger", "new", "agree", "ZETA"}),
            (std::vector<std::string>{"alpha", "beta", "welcome-lobby", "zeta", "new"}));

  veltra::reset_all_global_signals();  // sign-out keeps the channels made in this run
  EXPECT_EQ(ordered_group_channels("g1", {"new"}).back(), "new");

  add_local_channel_key("g2::b");
  // Nothing is cached for g2 and "a" has no mark, so only "b" joins. The lobby's index in `extra`
  // is 1, which puts it after "b".
  EXPECT_EQ(ordered_group_channels("g2", {"a", "welcome-lobby", "b"}),
            (std::vector<std::string>{"b", "welcome-lobby"}));
  LOCAL_CHANNEL_KEYS.signal().set({});
}

TEST_F(ChatListStores, FindCachedChannelIdTrimsAndIgnoresCase) {
  // The first record matches by name but has a blank id, so the answer is the second, trimmed to
  // "u-1"; "u-2" comes too late.
  cache("g1", {channel("  ", "general"), channel(" u-1 ", "general"), channel("u-2", "general")});
  EXPECT_EQ(find_cached_channel_id("g1", "  GENERAL "), "u-1");
  EXPECT_FALSE(find_cached_channel_id("g1", "other"));
  EXPECT_FALSE(find_cached_channel_id("g2", "general"));
}

TEST_F(ChatListStores, LocalChannelKeysHaveThreeOrFourParts) {
  EXPECT_EQ(parse_local_channel_key("g::cat::chan"), (LocalChannelKey{"g", "cat", "chan", false}));
  EXPECT_EQ(parse_local_channel_key("g::cat::added::chan"), (LocalChannelKey{"g", "cat", "chan", true}));
  EXPECT_FALSE(parse_local_channel_key("g::cat::other::chan"));
  EXPECT_FALSE(parse_local_channel_key("g::chan"));
  EXPECT_FALSE(parse_local_channel_key("a::b::c::d::e"));
}

}  // namespace
}  // namespace tavik::chat_list
