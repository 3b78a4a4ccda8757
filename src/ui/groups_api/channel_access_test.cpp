/*
 * Tests that channel access entries come back whole from the client store and that unreadable
 * bytes load as no entries. The fixture gives each test a fresh account, before and after, so no
 * stored key carries over.
 */
#include "src/ui/groups_api/channel_access.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/groups_api/proto/channel_access.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {
namespace {

class ChannelAccessStore : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(ChannelAccessStore, EveryFieldOfEveryEntrySurvivesARestart) {
  // Between them the entries set each flag alone and give the two role lists different contents,
  // so a swapped pair of fields would fail the comparison.
  const ChannelAccessEntries entries{
      {"0b6d1f2e-3c4a-4b5c-8d9e-0f1a2b3c4d5e", {{"mods", "Agreed"}, {"mods"}, false, false}},
      {"1c7e2a3f-4d5b-4c6d-9e0f-1a2b3c4d5e6f", {{}, {"owners"}, true, false}},
      {"2d8f3b4a-5e6c-4d7e-8f1a-2b3c4d5e6f70", {{}, {}, false, true}},
  };
  CHANNEL_ACCESS.set(entries);
  // Drops the values held in memory, so the peek below has to come from the store and not from the
  // set above.
  veltra::reset_all_global_signals();
  EXPECT_EQ(CHANNEL_ACCESS.peek(), entries);

  // The stored record keeps its field numbers, so other readers of the key agree.
  auto stored = app_client_store::get_value<stored::ChannelAccessMap>(kChannelAccessKey);
  ASSERT_TRUE(stored);
  const auto& second = stored->entries().at("1c7e2a3f-4d5b-4c6d-9e0f-1a2b3c4d5e6f");
  EXPECT_TRUE(second.view_all());
  EXPECT_FALSE(second.send_all());
  ASSERT_EQ(second.send_roles_size(), 1);
  EXPECT_EQ(second.send_roles(0), "owners");
}

TEST_F(ChannelAccessStore, AnAbsentOrUndecodableKeyReadsAsEmpty) {
  EXPECT_TRUE(load_channel_access().empty());
  store::StringValue wrong;  // field 1 as text where the map expects entries
  // Read as a map entry, the first byte of this text, 'n' (0x6E), is a tag with wire type 6, which
  // protobuf does not define, so decoding fails.
  wrong.set_value("not a map");
  app_client_store::set_value(kChannelAccessKey, wrong);
  EXPECT_TRUE(load_channel_access().empty());
}

}  // namespace
}  // namespace tavik::groups_api
