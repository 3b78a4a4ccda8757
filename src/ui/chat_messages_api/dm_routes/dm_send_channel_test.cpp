#include "src/ui/chat_messages_api/dm_routes/dm_send_channel.h"

#include <gtest/gtest.h>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/testing/signed_in_as_seven.h"
#include "src/ui/local_store/account_session_store.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

class DmSendChannel : public SignedInAsSeven {
 protected:
  static std::size_t posts() { return stand_in().requests("chat_api", "/v1/dm/resolve").size(); }
  static std::expected<std::string, std::string> channel_of(const std::string& chat_id) {
    return run(resolve_dm_send_channel(chat_id));
  }
};

TEST_F(DmSendChannel, ANewPeerIsResolvedOnceAndThenTakenFromItsRoute) {
  EXPECT_EQ(channel_of(kProvisional), kRoom);
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(resolve_channel_id_for_chat(kProvisional), kRoom);
  // A new run asks the stored route, not the service.
  veltra::reset_all_global_signals();
  EXPECT_EQ(channel_of(kProvisional), kRoom);
  EXPECT_EQ(posts(), 1u);
}

TEST_F(DmSendChannel, WhyThereIsNoRoomYetIsTheResolutionsText) {
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"status", 503}, {"count", 1}});
  EXPECT_EQ(channel_of(kProvisional),
            std::unexpected(std::string("server rejected the recipient lookup (HTTP 503)")));
  // The 503 started the chat's 10 s cooldown, so this call fails locally and the count stays at 1.
  const auto cooling = channel_of(kProvisional);
  ASSERT_FALSE(cooling);
  EXPECT_TRUE(cooling.error().starts_with("retry cooling down (")) << cooling.error();
  EXPECT_EQ(posts(), 1u);

  // Ids that name no peer of this account send nothing.
  EXPECT_EQ(channel_of("app-id-dm:tavikaccountid8-tavikaccountid9"),
            std::unexpected(std::string("chat id carries no resolvable recipient")));
  // Leaves a token but no known account id: lookup_dm_route has no hint then, so the text below
  // comes out before the cooldown is looked at.
  app_client_store::testing::reset_store();
  models::AccountSession session;
  session.set_access_token("opaque-token");
  app_client_store::set_value(session);
  EXPECT_EQ(channel_of(kProvisional), std::unexpected(std::string("own account id not loaded yet")));
  EXPECT_EQ(posts(), 1u);
}

}  // namespace
}  // namespace tavik::api
