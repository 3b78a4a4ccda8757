#include "src/ui/contacts/lobby_location/lobby_location.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"

namespace tavik::lobby_location {
namespace {

class LobbyLocation : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(LobbyLocation, ReadsTheStoredLocationAndNothingElse) {
  EXPECT_FALSE(load_lobby_location());
  app_client_store::detail::put_bytes(kLobbyLocationKey, "\xff\xff");
  EXPECT_FALSE(load_lobby_location()) << "undecodable";

  store::LobbyLocation stored;
  stored.set_lat(48.1);
  stored.set_lng(11.5);
  stored.set_label("48.10000, 11.50000");
  stored.set_method("ip");
  stored.set_place("Munich, Germany");
  stored.set_set_at_ms(1767225600000);
  app_client_store::set_value(kLobbyLocationKey, stored);
  auto loaded = load_lobby_location();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->SerializeAsString(), stored.SerializeAsString());
}

}  // namespace
}  // namespace tavik::lobby_location
