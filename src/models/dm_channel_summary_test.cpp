#include "src/models/dm_channel_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::models {
namespace {

TEST(DmChannelList, ReadsEveryFieldAndDefaultsTheOptionalOnes) {
  auto list = parse_dm_channel_list(R"({"dm_channels":[
      {"channel_id":"room-1","peer_tavikaccountid":"tavikaccountid9","peer_username":"nine",
       "peer_display_name":"Nine","discovery_method":"username","last_message":"hi",
       "last_message_id":9007199254740993,"created_at":"2026-01-01T00:00:00Z","extra":{"x":1}},
      {"channel_id":"room-2","peer_tavikaccountid":"tavikaccountid8","peer_username":"eight",
       "peer_display_name":null,"last_message_id":null}]})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  const DmChannelSummary& full = (*list)[0];
  EXPECT_EQ(full.channel_id, "room-1");
  EXPECT_EQ(full.peer_display_name, "Nine");
  EXPECT_EQ(full.discovery_method, "username");
  EXPECT_EQ(full.last_message_id, 9007199254740993);
  EXPECT_EQ(full.created_at, "2026-01-01T00:00:00Z");
  const DmChannelSummary& bare = (*list)[1];
  EXPECT_EQ(bare.peer_display_name, "");
  EXPECT_EQ(bare.last_message, "");
  EXPECT_EQ(bare.last_message_id, 0);
  EXPECT_EQ(bare.created_at, std::nullopt);
  EXPECT_EQ(parse_dm_channel_list(R"({"dm_channels":[]})")->size(), 0u);
  // An object without the list has no channels.
  EXPECT_EQ(parse_dm_channel_list("{}")->size(), 0u);
}

TEST(DmChannelList, RefusesAnswersItCannotTrust) {
  const std::string ok_item = R"({"channel_id":"r","peer_tavikaccountid":"a","peer_username":"u")";
  const std::vector<std::string> refused = {
      "",
      "[]",
      R"({"dm_channels":{}})",
      R"({"dm_channels":[1]})",
      R"({"dm_channels":[{"peer_tavikaccountid":"a","peer_username":"u"}]})",
      R"({"dm_channels":[{"channel_id":"r","peer_tavikaccountid":"a"}]})",
      R"({"dm_channels":[{"channel_id":7,"peer_tavikaccountid":"a","peer_username":"u"}]})",
      R"({"dm_channels":[)" + ok_item + R"(,"last_message_id":"5"}]})",
      R"({"dm_channels":[)" + ok_item + R"(,"last_message_id":1.5}]})",
      R"({"dm_channels":[)" + ok_item + R"(,"created_at":5}]})",
      R"({"dm_channels":[)" + ok_item + R"(,"channel_id":"twice"}]})",
      R"({"dm_channels":[]} trailing)",
  };
  for (const std::string& text : refused) EXPECT_FALSE(parse_dm_channel_list(text)) << text;
}

}  // namespace
}  // namespace tavik::models
