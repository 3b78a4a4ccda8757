#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/store_folder.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/inbound_dm_records/known_dm_activity.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::inbound_dm_records {
namespace {

using local_store::testing::sign_in_as;

constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kRoom = "app-dm:tavikaccountid7-tavikaccountid9";

wire::InboundDmMessage message(std::string chat, std::string body, std::int64_t id) {
  wire::InboundDmMessage m;
  m.set_chat_id(std::move(chat));
  m.set_sender_handle("@nine");
  m.set_sender_username("nine");
  m.set_discovery_method("username");
  m.set_body(std::move(body));
  m.set_msg_id(id);
  m.set_received_ts(1'767'225'600);
  return m;
}

ReceivedDmRecord received(std::string chat, std::string handle, std::int64_t last_id) {
  ReceivedDmRecord r;
  r.set_chat_id(std::move(chat));
  r.set_title(handle);
  r.set_discovery_method("username");
  r.set_handle_label(std::move(handle));
  r.set_first_seen_ts(100);
  r.set_last_seen_ts(200);
  r.set_last_body("hi");
  r.set_last_msg_id(last_id);
  return r;
}

class ReceivedDmStore : public ::testing::Test {
 protected:
  void restart_program() { ASSERT_TRUE(store_.restart()); }

  app_client_store::testing::StoreFolder store_;
};

TEST_F(ReceivedDmStore, BothListsSurviveARestartInTheirOrder) {
  INBOUND_DM_MESSAGES.with_mut([](InboundDmMessages& list) {
    list.push_back(message(kRoom, "second", 2));
    list.push_back(message(kRoom, "first", 1));
  });
  save_inbound_dm_messages(INBOUND_DM_MESSAGES.peek());
  RECEIVED_DM_CHANNELS.set(
      {received(kRoom, "@nine", 2), received("app-dm:tavikaccountid5-tavikaccountid7", "", 0)});

  restart_program();
  ASSERT_EQ(INBOUND_DM_MESSAGES.peek().size(), 2u);
  EXPECT_EQ(INBOUND_DM_MESSAGES.peek()[0].SerializeAsString(),
            message(kRoom, "second", 2).SerializeAsString());
  EXPECT_EQ(INBOUND_DM_MESSAGES.peek()[1].body(), "first");
  EXPECT_EQ(
      RECEIVED_DM_CHANNELS.peek(),
      (std::vector{received(kRoom, "@nine", 2), received("app-dm:tavikaccountid5-tavikaccountid7", "", 0)}));
  EXPECT_EQ(known_dm_activity(),
            (std::vector<std::pair<std::string, std::int64_t>>{
                {kRoom, 2}, {kRoom, 1}, {kRoom, 2}, {"app-dm:tavikaccountid5-tavikaccountid7", 0}}));

  // Emptied lists stay stored as empty values.
  INBOUND_DM_MESSAGES.with_mut([](InboundDmMessages& list) { list.clear(); });
  save_inbound_dm_messages(INBOUND_DM_MESSAGES.peek());
  RECEIVED_DM_CHANNELS.set({});
  restart_program();
  EXPECT_TRUE(INBOUND_DM_MESSAGES.peek().empty());
  EXPECT_TRUE(RECEIVED_DM_CHANNELS.peek().empty());
  ASSERT_NE(app_client_store::detail::find_bytes(kInboundDmMessagesKey), nullptr);
  EXPECT_EQ(*app_client_store::detail::find_bytes(kReceivedDmChannelsKey), "");
}

TEST_F(ReceivedDmStore, CorruptListsReadAsEmptyUntilTheNextSaveReplacesThem) {
  for (std::string_view key : {kInboundDmMessagesKey, kReceivedDmChannelsKey}) {
    app_client_store::detail::put_bytes(key, std::string("\x0a\x05"
                                                         "ab",
                                                         4));  // an entry cut short
  }
  ::testing::internal::CaptureStderr();
  veltra::reset_all_global_signals();  // what a start reads
  EXPECT_TRUE(INBOUND_DM_MESSAGES.peek().empty());
  EXPECT_TRUE(RECEIVED_DM_CHANNELS.peek().empty());
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("decode failed for key app.chat.received_dm_channels"), std::string::npos);

  INBOUND_DM_MESSAGES.with_mut([](InboundDmMessages& list) { list.push_back(message(kRoom, "new", 3)); });
  save_inbound_dm_messages(INBOUND_DM_MESSAGES.peek());
  RECEIVED_DM_CHANNELS.set({received(kRoom, "@nine", 3)});
  restart_program();
  ASSERT_EQ(INBOUND_DM_MESSAGES.peek().size(), 1u);
  EXPECT_EQ(INBOUND_DM_MESSAGES.peek()[0].body(), "new");
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(), std::vector{received(kRoom, "@nine", 3)});
}

TEST_F(ReceivedDmStore, AProvisionalChatWithAStoredRouteIsReadUnderItsRoom) {
  sign_in_as("tavikaccountid7");
  api::DmRouteRecord route;
  route.set_room_id(kRoom);
  api::save_dm_route(kProvisional, route);
  const std::string unrouted = "app-id-dm:tavikaccountid7-tavikaccountid8";
  save_received_dm_channels({received(kProvisional, "@nine", 1), received(unrouted, "@eight", 0)});

  veltra::reset_all_global_signals();
  EXPECT_EQ(RECEIVED_DM_CHANNELS.peek(),
            (std::vector{received(kRoom, "@nine", 1), received(unrouted, "@eight", 0)}));
  const auto stored = app_client_store::get_value<ReceivedDmChannelsList>(kReceivedDmChannelsKey);
  EXPECT_EQ(stored->entries(0).chat_id(), kProvisional) << "the renaming is not saved back";
}

}  // namespace
}  // namespace tavik::inbound_dm_records
