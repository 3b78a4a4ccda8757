/*
 * Checks which own id goes into a direct-message or notes chat id, and how a phone number is
 * grouped for display. The session and the cached account record both live in the client store, so
 * the tests switch between them by writing and removing values there, and the fixture resets it
 * around each test. The phone number test needs no store and stands outside the fixture.
 */
#include "src/ui/chat_local/dm_chat_ids.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "src/models/chat_ids.h"
#include "src/ui/chat_local/phone_number.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::chat_local {
namespace {

using local_store::testing::sign_in_as;

class DmChatIds : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
};

TEST_F(DmChatIds, PeerIdsAreOrderedByBytesWithTheOwnId) {
  EXPECT_FALSE(dm_chat_id_for_peer("tavikaccountid100"));  // nobody signed in
  sign_in_as("tavikaccountid20");
  // A near miss is refused, not repaired: " tavikaccountid3" fails for its leading space alone, as
  // the same id without it is accepted above.
  struct Case {
    const char* peer;
    std::optional<std::string> id;
  } cases[] = {
      // "100" sorts before "20" by bytes.
      {"tavikaccountid100", "app-id-dm:tavikaccountid100-tavikaccountid20"},
      {"tavikaccountid3", "app-id-dm:tavikaccountid20-tavikaccountid3"},
      {"tavikaccountid20", std::nullopt},   // the own id
      {"tavikaccountid020", std::nullopt},  // leading zero
      {" tavikaccountid3", std::nullopt},
      {"tavikaccountid+3", std::nullopt},
      {"tavikaccountid0", std::nullopt},
      {"someone", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dm_chat_id_for_peer(c.peer), c.id) << c.peer;

  sign_in_as("tavikaccountid 20");  // an own id that is not canonical
  EXPECT_FALSE(dm_chat_id_for_peer("tavikaccountid3"));
}

TEST_F(DmChatIds, WithoutASessionTheCachedAccountRecordNamesTheOwnId) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid20");
  app_client_store::set_value("app.chat.me", me);
  EXPECT_EQ(dm_chat_id_for_peer("tavikaccountid100"), "app-id-dm:tavikaccountid100-tavikaccountid20");
  EXPECT_FALSE(dm_chat_id_for_peer("tavikaccountid20"));
  sign_in_as("tavikaccountid7");  // the session wins over the record
  EXPECT_EQ(dm_chat_id_for_peer("tavikaccountid20"), "app-id-dm:tavikaccountid20-tavikaccountid7");
  // Self notes follow the session only.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  // The record still names an account here, yet gives no notes chat.
  EXPECT_FALSE(self_notes_chat_id());
}

TEST_F(DmChatIds, SelfNotesNameTheOwnIdTwice) {
  EXPECT_FALSE(self_notes_chat_id());
  // A session whose id is empty or only white space gives no chat, while a padded id is trimmed
  // first.
  sign_in_as("");
  EXPECT_FALSE(self_notes_chat_id());
  sign_in_as(" \t");
  EXPECT_FALSE(self_notes_chat_id());
  sign_in_as(" tavikaccountid5 ");
  EXPECT_EQ(self_notes_chat_id(), "app-dm:tavikaccountid5-tavikaccountid5");
  // Naming one account twice, it is no direct-message chat.
  EXPECT_FALSE(models::is_dm_chat_id(*self_notes_chat_id()));
}

// The number of digits decides the form, not the input's own punctuation. The rows with 1, 6 and
// 12 digits run together after a plus sign, 7 and 8 split into two groups without one, and 9 to 11
// get the plus sign and three groups: 1-234-567-8901 has 11 digits, split 1, 6 and 4.
TEST(PhoneNumber, DigitsAreGroupedByTheirCount) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"no digits", ""},
      {"1", "+1"},
      {"123456", "+123456"},
      {"1234567", "123 4567"},
      {"(123) 45-678", "1234 5678"},
      {"123456789", "+1 2345 6789"},
      {"+44 20 7946 0958", "+442079460958"},  // 12 digits
      {"1-234-567-8901", "+1 234567 8901"},
      {"+12 3456 7890", "+12 3456 7890"},
      {"123456789012", "+123456789012"},
      {"\xd9\xa1\xd9\xa2 1234567", "123 4567"},  // only ASCII digits count
  };
  for (const Case& c : cases) EXPECT_EQ(format_phone_number(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace tavik::chat_local
