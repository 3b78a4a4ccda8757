/*
 * Checks the own label and the own-name test against a real client store that is filled step by
 * step. Signing in selects the account, save_names writes the profile fields under that account's
 * id, and the functions under test then read both back. One test leaves out the sign-in to show
 * that the cached account record is enough. The last test covers the store key of added channels
 * and needs no fixture, since it compares plain strings.
 */
#include "src/ui/chat_local/own_identity.h"

#include <gtest/gtest.h>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/added_channels_key.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/profile/proto/profile_fields.pb.h"

namespace tavik::chat_local {
namespace {

using local_store::testing::sign_in_as;

class OwnIdentity : public ::testing::Test {
 protected:
  // The store outlives a single test, so it is cleared on both sides; a sign-in left behind would
  // change the "You" results.
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  // Writes under the id it is given, whoever is signed in, so a test can store fields for one
  // account and then switch to another.
  static void save_names(const std::string& id, const std::string& display, const std::string& username) {
    profile::PersistedAccountFields fields;
    fields.set_display_name(display);
    fields.set_username(username);
    app_client_store::set_value(profile::profile_fields_key(id), fields);
  }
};

TEST_F(OwnIdentity, LabelPrefersDisplayNameThenUsernameThenYou) {
  EXPECT_EQ(own_display_label(), "You");
  sign_in_as("tavikaccountid42");
  // A display name of blanks alone doesn't count as a value, so the label falls through to the
  // username.
  save_names("tavikaccountid42", "  ", "ann_l");
  EXPECT_EQ(own_display_label(), "ann_l");
  save_names("tavikaccountid42", "Ann Lee", "ann_l");
  EXPECT_EQ(own_display_label(), "Ann Lee");
  // Another account's fields are not the own ones.
  sign_in_as("tavikaccountid43");
  // The fields saved above are keyed by the id ending in 42, and nothing was saved for 43.
  EXPECT_EQ(own_display_label(), "You");
}

TEST_F(OwnIdentity, OwnNamesCompareExactly) {
  sign_in_as("tavikaccountid42");
  save_names("tavikaccountid42", "Ann Lee", "ann_l");
  for (std::string_view own : {"You", "tavikaccountid42", "Ann Lee", "ann_l"})
    EXPECT_TRUE(is_own_name(own)) << own;
  // Near misses: another case, a leading blank, an id one character short and the empty text.
  for (std::string_view other : {"you", " Ann Lee", "tavikaccountid4", "", "Bob"}) {
    EXPECT_FALSE(is_own_name(other)) << other;
  }
}

TEST_F(OwnIdentity, TheCachedAccountRecordNamesTheOwnAccountWithoutASession) {
  EXPECT_FALSE(is_own_name("tavikaccountid42"));
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid42");
  me.set_display_name("Ann Lee");
  // No sign_in_as here: this record alone has to supply both the id and the display name.
  app_client_store::set_value("app.chat.me", me);
  EXPECT_TRUE(is_own_name("tavikaccountid42"));
  EXPECT_TRUE(is_own_name("Ann Lee"));
  EXPECT_EQ(own_display_label(), "Ann Lee");
}

// A blank id drops the dot as well as the id, so the key doesn't end in an empty part.
TEST(AddedChannelsKey, GroupIdTrimmedAndBlankMeansNone) {
  EXPECT_EQ(added_channels_key("g1"), "app.chat.added_channels.g1");
  EXPECT_EQ(added_channels_key("  g1 "), "app.chat.added_channels.g1");
  EXPECT_EQ(added_channels_key("   "), "app.chat.added_channels");
  EXPECT_EQ(added_channels_key(""), "app.chat.added_channels");
}

}  // namespace
}  // namespace tavik::chat_local
