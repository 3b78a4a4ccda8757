/*
 * Drives handle_group_event with a table of recording callbacks, so the tests check both which
 * refreshes start and in what order. The callbacks only append a short text to a list, while the
 * updates to signals and the client store are the real ones. The tests then read those signals,
 * and in places load from the store again, to see what the event left behind. Since that state is
 * global, the fixture resets the account around each test.
 */
#include "src/ui/state/group_events/group_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::group_events {
namespace {

constexpr const char* kGroup = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Builds an event directly, without a wire frame, so a test can pair a kind with an epoch or op
// that its converter would not fill in.
GroupEvent ev(std::string kind, std::string group_id = kGroup, std::string op = "", std::int64_t epoch = 0) {
  GroupEvent e;
  e.kind = std::move(kind);
  e.group_id = std::move(group_id);
  e.op = std::move(op);
  e.preview_authorization_epoch = epoch;
  return e;
}

// Every refresh and frame an event starts, in order, as "what:group".
class GroupEventTest : public ::testing::Test {
 protected:
  // Signals and stored rows outlive a single test, so the account is reset on both sides: no test
  // sees rows from an earlier one or leaves its own to the next.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Clears the record first, so the returned list holds only what this one event started.
  std::vector<std::string> handle(const GroupEvent& event) {
    started_.clear();
    handle_group_event(event, refreshes_);
    return started_;
  }

  // The ids are set before the loaded flag, so the list is never marked as loaded while it still
  // holds the ids of an earlier call.
  static void load_group_list(bool holds_group) {
    groups_api::SERVER_GROUP_IDS.set(holds_group ? std::set<std::string, std::less<>>{kGroup}
                                                 : std::set<std::string, std::less<>>{});
    groups_api::SERVER_GROUPS_LOADED.set(true);
  }

  // Writes the row to the store and to the signal, because a rename is expected to reach both and
  // each is checked on its own.
  static void store_row(const std::string& name) {
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name(name);
    groups_api::save_user_groups({row});
    groups_api::USER_GROUPS.set({row});
  }

  // The optional has to be given a record before its fields can be set; a filled channel is also
  // what makes the handler write to the channel cache.
  static GroupEvent channel_change(const std::string& op, const std::string& uuid, const std::string& name) {
    GroupEvent e = ev("channel_change", kGroup, op);
    e.channel.emplace();
    e.channel->set_channel_uuid(uuid);
    e.channel->set_name(name);
    return e;
  }

  static GroupEvent searchability(bool searchable, std::int64_t revision) {
    GroupEvent e = ev("group_changed");
    e.searchable = searchable;
    e.searchability_revision = revision;
    return e;
  }

  // Null when the group has no entry. The pointer leads into the signal's current map, so call
  // this again after each event instead of keeping the result.
  static const group_previews::GroupPreviewStateEntry* preview() {
    const auto& entries = group_previews::GROUP_PREVIEW_STATE.peek().entries();
    const auto it = entries.find(kGroup);
    return it == entries.end() ? nullptr : &it->second;
  }

  std::vector<std::string> started_;
  GroupEventRefreshes refreshes_{
      .refresh_channel_access =
          [this](std::string_view g) { started_.push_back("access:" + std::string(g)); },
      .refresh_channel_list = [this](std::string g) { started_.push_back("channels:" + g); },
      .refresh_my_groups = [this] { started_.push_back("my_groups"); },
      .refresh_members = [this](std::string g) { started_.push_back("members:" + g); },
      .refresh_channels_and_roles =
          [this](std::string_view g) { started_.push_back("roles:" + std::string(g)); },
      .subscribe_group = [this](std::string_view g) { started_.push_back("subscribe:" + std::string(g)); },
      .refresh_tick = [this] { started_.push_back("tick"); },
  };
};

// The cases run one after another on the same account, so the state builds up. Epoch 2 comes after
// epoch 3 for the same group and still expects a subscription, which shows that subscribing
// depends on the event's epoch and not on the stored one.
TEST_F(GroupEventTest, EachKindStartsItsRefreshesInOrder) {
  const std::string g = kGroup;
  struct Case {
    GroupEvent event;
    std::vector<std::string> started;
  } cases[] = {
      {ev("group_config_change", g), {"tick"}},
      {ev("group_changed", g), {"channels:" + g, "my_groups", "tick"}},
      {ev("group_changed", g, "", 3), {"channels:" + g, "my_groups", "subscribe:" + g, "tick"}},
      {ev("member_joined", g), {"access:" + g, "channels:" + g, "my_groups", "members:" + g, "tick"}},
      {ev("member_removed", g), {"members:" + g, "tick"}},
      {ev("channel_access_change", g, "", 2), {"access:" + g, "channels:" + g, "subscribe:" + g, "tick"}},
      {ev("channel_access_change", g), {"access:" + g, "channels:" + g, "tick"}},
      {ev("channel_change", g, "create"), {"access:" + g, "channels:" + g, "tick"}},
      {ev("channel_change", g, "delete"), {"access:" + g, "channels:" + g, "tick"}},
      {ev("channel_change", g, "update"), {"tick"}},
      {ev("group_role_definition_change", g, "create"), {"tick"}},
      {ev("group_role_definition_change", g, "", 4), {"subscribe:" + g, "tick"}},
      {ev("role_change", g), {"roles:" + g, "tick"}},
      {ev("role_change", g, "", 5), {"roles:" + g, "subscribe:" + g, "tick"}},
      // Without a group: only the group list and the tick.
      {ev("group_changed", ""), {"my_groups", "tick"}},
      {ev("member_joined", ""), {"my_groups", "tick"}},
      {ev("role_change", "", "", 5), {"tick"}},
      {ev("channel_access_change", "", "", 5), {"tick"}},
  };
  // With the group listed, a join is not one to an unlisted group, so the "member_joined" case
  // expects no subscription.
  load_group_list(true);
  for (const Case& c : cases) EXPECT_EQ(handle(c.event), c.started) << c.event.kind << " " << c.event.op;
}

// Sends the same join three times and varies only the group list: not loaded, loaded without the
// group, loaded with it. Only the middle one may add "subscribe".
TEST_F(GroupEventTest, AJoinToAGroupTheLoadedListLacksSubscribesItOnlyOnceTheListIsLoaded) {
  const GroupEvent joined = ev("member_joined");
  const std::string g = kGroup;
  // Before the list has loaded the group's kind is unknown: no subscription.
  EXPECT_EQ(handle(joined),
            (std::vector<std::string>{"access:" + g, "channels:" + g, "my_groups", "members:" + g, "tick"}));
  // The list is now known not to hold the group, which is the one state in which a join without an
  // epoch subscribes.
  load_group_list(false);
  EXPECT_EQ(handle(joined), (std::vector<std::string>{"access:" + g, "channels:" + g, "my_groups",
                                                      "members:" + g, "subscribe:" + g, "tick"}));
  load_group_list(true);
  // Five entries are access, channels, my_groups, members and tick; a sixth would be the
  // subscription.
  EXPECT_EQ(handle(joined).size(), 5U) << "a listed group is subscribed already";
}

// The same name lives in the cached record, the row signal and the stored row, so the rename is
// checked in all three places.
TEST_F(GroupEventTest, AGroupChangeRenamesTheRowAndRecordButIgnoresEmptyValues) {
  store_row("Old name");
  groups_api::GroupRecord record;
  record.group_id = kGroup;
  record.name = "Old name";
  groups_api::GROUP_RECORD_CACHE.set({{kGroup, record}});

  // The optionals are present but empty, which tests the emptiness checks rather than the presence
  // checks.
  GroupEvent blank = ev("group_changed");
  blank.photo_url = "";
  blank.name = "";
  handle(blank);
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Old name");
  // Also shows that the photo map was not even indexed, as indexing would have left an empty entry
  // for the group.
  EXPECT_FALSE(groups_api::GROUP_PHOTOS.peek().contains(kGroup));

  GroupEvent changed = ev("group_changed");
  changed.photo_url = "https://media.example/p.jpg";
  changed.name = "New name";
  changed.group_link_enabled = true;
  handle(changed);
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "New name");
  EXPECT_TRUE(groups_api::USER_GROUPS.peek().at(0).group_link_enabled());
  EXPECT_EQ(groups_api::GROUP_RECORD_CACHE.peek().at(kGroup).name, "New name");
  EXPECT_TRUE(groups_api::GROUP_RECORD_CACHE.peek().at(kGroup).group_link_enabled);
  EXPECT_EQ(groups_api::GROUP_PHOTOS.peek().at(kGroup), "https://media.example/p.jpg");
  // The row is stored: a fresh load reads the new name.
  EXPECT_EQ(groups_api::load_user_groups().at(0).name(), "New name");
}

TEST_F(GroupEventTest, AnOlderSearchabilityChangeNeitherAppliesNorRefreshesAccess) {
  store_row("Group");
  const std::string g = kGroup;
  // The first change at revision 5 is accepted, so the access refresh comes first, ahead of the
  // channel list.
  EXPECT_EQ(handle(searchability(true, 5)),
            (std::vector<std::string>{"access:" + g, "channels:" + g, "my_groups", "tick"}));
  // Revision 4 is below the applied 5: the access refresh drops out, but the refreshes that any
  // "group_changed" starts remain.
  EXPECT_EQ(handle(searchability(false, 4)),
            (std::vector<std::string>{"channels:" + g, "my_groups", "tick"}));
  EXPECT_TRUE(groups_api::USER_GROUPS.peek().at(0).searchable());
}

// The second event replaces the name of "c-1" in place, and "C-1" is appended as another channel,
// so three events leave two records.
TEST_F(GroupEventTest, ChannelChangesReplaceTheRecordOfTheSameUuid) {
  handle(channel_change("create", "c-1", "news"));
  handle(channel_change("update", "c-1", "updates"));
  handle(channel_change("create", "C-1", "other"));
  const auto& list = chat_list::GROUP_CHANNELS_CACHE.peek().entries().at(kGroup).entries();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].name(), "updates");
  EXPECT_EQ(list[1].channel_uuid(), "C-1") << "the uuid is compared exactly";
}

// The stored epoch is 9 and the event brings 2. The larger one is kept, yet the message is dropped
// and the entry marked for a sync, because the role change may have altered what the user can see.
TEST_F(GroupEventTest, ALowerEpochStillMarksThePreviewForSyncAndKeepsTheStoredEpoch) {
  group_previews::GroupPreviewStateMap state;
  auto& entry = (*state.mutable_entries())[kGroup];
  entry.set_authorization_epoch(9);
  entry.set_body("hello");
  entry.set_channel_id("c-1");
  entry.set_message_id(4);
  entry.set_ts_ms(1000);
  entry.set_channel_revision(3);
  auto* rev = entry.add_channel_revisions();
  rev->set_channel_id("c-1");
  rev->set_revision(3);
  group_previews::GROUP_PREVIEW_STATE.set(state);

  const std::string g = kGroup;
  EXPECT_EQ(handle(ev("role_change", g, "", 2)),
            (std::vector<std::string>{"roles:" + g, "subscribe:" + g, "tick"}));
  ASSERT_NE(preview(), nullptr);
  EXPECT_EQ(preview()->authorization_epoch(), 9);
  EXPECT_TRUE(preview()->sync_required());
  EXPECT_TRUE(preview()->empty());
  EXPECT_EQ(preview()->body(), "");
  // The channel's revision outlives the dropped message, so a late preview below revision 3 can
  // still be recognised as old.
  EXPECT_EQ(preview()->channel_revisions_size(), 1);
  // Unchanged the second time, and still subscribed.
  EXPECT_EQ(handle(ev("role_change", g, "", 2)),
            (std::vector<std::string>{"roles:" + g, "subscribe:" + g, "tick"}));
  // Reads the state back through the loader, so the kept epoch is checked beyond the signal in
  // memory.
  EXPECT_EQ(group_previews::load_group_preview_state().entries().at(kGroup).authorization_epoch(), 9);
}

}  // namespace
}  // namespace tavik::group_events
