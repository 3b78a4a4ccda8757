/*
 * Checks the peer lookup with a table of chat ids, optional peer texts and expected numbers, and
 * its text form with a few single calls. The store is reset at both ends of each test, because the
 * signed-in account decides which half of a chat id is the peer.
 */
#include "src/ui/state/dm_peer_channel/dm_peer_channel.h"

#include <gtest/gtest.h>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::dm_peer {
namespace {

using local_store::testing::sign_in_as;

// Account 20 is the own one and stands on either side of the dash: 100 and 20 give 100, 20 and 3
// give 3. In the last row the refused id 0 falls through to an empty chat id, which names nobody
// either.
TEST(DmPeerChannel, ThePeerIsThePeerTextElseTheOtherIdOfTheChat) {
  app_client_store::testing::reset_store();
  sign_in_as("tavikaccountid20");
  struct Case {
    const char* chat;
    std::optional<std::string_view> peer;
    std::optional<std::int64_t> number;
  } cases[] = {
      {"app-dm:tavikaccountid100-tavikaccountid20", std::nullopt, 100},
      {"app-id-dm:tavikaccountid100-tavikaccountid20", std::nullopt, 100},
      {"app-dm:tavikaccountid20-tavikaccountid3", std::nullopt, 3},
      {"app-dm:tavikaccountid20-tavikaccountid3", "tavikaccountid7", 7},         // the record's peer wins
      {"app-dm:tavikaccountid20-tavikaccountid3", "ann", 3},                     // not an account id
      {"app-dm:tavikaccountid20-tavikaccountid20", std::nullopt, std::nullopt},  // self notes
      {"app-dm:tavikaccountid4-tavikaccountid5", std::nullopt, std::nullopt},    // not the own chat
      {"app-dm:tavikaccountid020-tavikaccountid3", std::nullopt, std::nullopt},
      {"0b5c4a8e-2f6d-4c1e-9a3b-7d8e9f0a1b2c", std::nullopt, std::nullopt},
      {"", "tavikaccountid0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_dm_peer_channel(c.chat, c.peer), c.number) << c.chat;
  app_client_store::testing::reset_store();
}

TEST(DmPeerChannel, ThePeersNumberAsTextFromAnAccountIdOrAChatId) {
  app_client_store::testing::reset_store();
  sign_in_as("tavikaccountid1");
  EXPECT_EQ(dm_peer_channel_text("app-dm:tavikaccountid1-tavikaccountid7"), "7");
  EXPECT_EQ(dm_peer_channel_text("tavikaccountid9"), "9");
  EXPECT_EQ(dm_peer_channel_text("home"), "");
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::dm_peer
