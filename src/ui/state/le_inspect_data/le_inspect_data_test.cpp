#include "src/ui/state/le_inspect_data/le_inspect_data.h"

#include <gtest/gtest.h>

#include <string>

#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::le_inspect_data {
namespace {

wire::SavedMessage saved(std::string body) {
  wire::SavedMessage m;
  m.set_body(std::move(body));
  return m;
}

// Writes one value into every signal of the store.
void fill_all(std::uint64_t g) {
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_STATE, wire::UserStateSnapshot()));
  wire::UserGroupRecord group;
  group.set_id("g1");
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_GROUPS, {group}));
  models::DmChannelSummary dm;
  dm.channel_id = "c";
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_DM_CHANNELS, {dm}));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_DEVICES, {models::DeviceRow{"d", "", 0}}));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_CHAT_VIEW, {{"g1", models::ChatViewState{true, std::nullopt}}}));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_SAVED, {saved("x")}));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_HOME_EVENTS, {wire::HomeEventRecord()}));
  wire::BrainrotInventoryResponse cards;
  (*cards.mutable_counts())[1] = 1;
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_BRAINROT, cards));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_FRIENDS, models::FriendGraph{}));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_ACCOUNT, api::MeResp()));
  archives::CloudArchiveMeta archive;
  archive.id = "a";
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_ARCHIVES, {archive}));
  ASSERT_TRUE(write_le_inspect_key(g, LE_INSPECT_ARCHIVE_CONTENT, "a", archives::ArchiveChat()));
  ASSERT_TRUE(write_le_inspect_key(g, LE_INSPECT_MESSAGES, "c", std::vector<wire::MessageRow>(2)));
  ASSERT_TRUE(write_le_inspect(g, LE_INSPECT_GROUP_ROSTER, {LeGroupMemberRecord{"u", "U", "u"}}));
}

bool all_empty() {
  return !LE_INSPECT_STATE.peek() && LE_INSPECT_GROUPS.peek().empty() &&
         LE_INSPECT_DM_CHANNELS.peek().empty() && LE_INSPECT_DEVICES.peek().empty() &&
         LE_INSPECT_CHAT_VIEW.peek().empty() && LE_INSPECT_SAVED.peek().empty() &&
         LE_INSPECT_HOME_EVENTS.peek().empty() && LE_INSPECT_BRAINROT.peek().counts().empty() &&
         !LE_INSPECT_FRIENDS.peek() && !LE_INSPECT_ACCOUNT.peek() && LE_INSPECT_ARCHIVES.peek().empty() &&
         LE_INSPECT_ARCHIVE_CONTENT.peek().empty() && LE_INSPECT_MESSAGES.peek().empty() &&
         LE_INSPECT_GROUP_ROSTER.peek().empty();
}

TEST(LeInspectData, AClearEmptiesEverySignalAndTwoClearsRaiseTheGenerationByTwo) {
  clear_le_inspect_data();
  fill_all(le_inspect_generation());
  ASSERT_FALSE(all_empty());
  const std::uint64_t before = le_inspect_generation();
  clear_le_inspect_data();
  clear_le_inspect_data();
  EXPECT_EQ(le_inspect_generation(), before + 2);
  EXPECT_TRUE(all_empty());
}

TEST(LeInspectData, AWriterOfAnEarlierGenerationWritesNothing) {
  clear_le_inspect_data();
  const std::uint64_t earlier = le_inspect_generation();
  EXPECT_TRUE(write_le_inspect_key(earlier, LE_INSPECT_MESSAGES, "c1", std::vector<wire::MessageRow>(1)));
  // A second conversation is added beside the first; the same key is replaced.
  EXPECT_TRUE(write_le_inspect_key(earlier, LE_INSPECT_MESSAGES, "c2", std::vector<wire::MessageRow>(2)));
  EXPECT_TRUE(write_le_inspect_key(earlier, LE_INSPECT_MESSAGES, "c1", std::vector<wire::MessageRow>(3)));
  EXPECT_EQ(LE_INSPECT_MESSAGES.peek().size(), 2u);
  EXPECT_EQ(LE_INSPECT_MESSAGES.peek().at("c1").size(), 3u);
  clear_le_inspect_data();
  EXPECT_FALSE(write_le_inspect(earlier, LE_INSPECT_SAVED, {saved("late")}));
  EXPECT_FALSE(write_le_inspect_key(earlier, LE_INSPECT_MESSAGES, "c1", std::vector<wire::MessageRow>(1)));
  EXPECT_TRUE(all_empty());
}

veltra::Element SavedCount() {
  return veltra::html::div({veltra::html::id("n")}, std::to_string(LE_INSPECT_SAVED.read().size()));
}

TEST(LeInspectData, AReaderRendersAgainAtAClear) {
  clear_le_inspect_data();
  veltra::testing::TestDom dom(SavedCount);
  EXPECT_EQ(dom.text(*dom.find_by_id("n")), "0");
  write_le_inspect(le_inspect_generation(), LE_INSPECT_SAVED, {saved("a"), saved("b")});
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("n")), "2");
  clear_le_inspect_data();
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("n")), "0");
}

}  // namespace
}  // namespace tavik::le_inspect_data
