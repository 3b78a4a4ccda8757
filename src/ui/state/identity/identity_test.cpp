#include "src/ui/state/identity/identity.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::identity {
namespace {

using local_store::testing::sign_in_as;

class Identity : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
};

TEST_F(Identity, TheSignedInAccountIsTheStoredSessionsUnlessSignedOut) {
  EXPECT_FALSE(signed_in_account_id());
  EXPECT_FALSE(is_signed_in_account(""));
  sign_in_as("tavikaccountid5", "token");
  EXPECT_EQ(signed_in_account_id(), "tavikaccountid5");
  EXPECT_TRUE(is_signed_in_account("tavikaccountid5"));
  EXPECT_FALSE(is_signed_in_account("tavikaccountid50"));
  EXPECT_FALSE(is_signed_in_account("tavikaccountid"));

  local_store::put_string_value(local_store::kSignedOutAtKey, " \t");  // a blank stamp is none
  EXPECT_EQ(signed_in_account_id(), "tavikaccountid5");
  local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");
  EXPECT_FALSE(load_account_session());
  EXPECT_FALSE(signed_in_account_id());
  EXPECT_FALSE(is_signed_in_account("tavikaccountid5"));

  app_client_store::remove_value(local_store::kSignedOutAtKey);
  sign_in_as("", "token");
  EXPECT_TRUE(load_account_session());
  EXPECT_FALSE(signed_in_account_id());
  EXPECT_FALSE(is_signed_in_account(""));
  // Asked again and again, it follows every write of either key.
  sign_in_as("tavikaccountid6", "token");
  EXPECT_EQ(signed_in_account_id(), "tavikaccountid6");
  sign_in_as("tavikaccountid7", "token");
  EXPECT_EQ(signed_in_account_id(), "tavikaccountid7");
  app_client_store::remove_value(local_store::kAccountSessionKey);
  EXPECT_FALSE(signed_in_account_id());
}

TEST_F(Identity, TheKnownAccountFallsBackToTheCachedAccountRecord) {
  EXPECT_FALSE(known_account_id());
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid9");
  app_client_store::set_value("app.chat.me", me);
  EXPECT_EQ(known_account_id(), "tavikaccountid9");  // signed out, the record outlives it
  sign_in_as(" ", "token");                          // a blank session id does not count
  EXPECT_EQ(known_account_id(), "tavikaccountid9");
  sign_in_as("tavikaccountid5", "token");
  EXPECT_EQ(known_account_id(), "tavikaccountid5");
  me.set_tavikaccountid("\t");
  app_client_store::set_value("app.chat.me", me);
  sign_in_as("", "token");
  EXPECT_FALSE(known_account_id());
}

TEST_F(Identity, AfterASignedOutStampTheCachedRecordNamesNoAccountForTheShell) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid9");
  app_client_store::set_value("app.chat.me", me);
  EXPECT_EQ(session_or_me_account_id(), "tavikaccountid9");
  sign_in_as("tavikaccountid5", "token");
  EXPECT_EQ(session_or_me_account_id(), "tavikaccountid5");

  // A ban: the session ends with a stamp, the record survives.
  local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");
  EXPECT_FALSE(session_or_me_account_id());
  EXPECT_EQ(known_account_id(), "tavikaccountid9");

  local_store::put_string_value(local_store::kSignedOutAtKey, " ");  // blank: no stamp
  EXPECT_EQ(session_or_me_account_id(), "tavikaccountid5");
}

TEST_F(Identity, ABlankStoredIdIsFilledFromTheTokensClaim) {
  const struct {
    const char* stored_id;
    const char* token;
    const char* loaded;
  } cases[] = {
      {"", "h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0.s", "42"},   // {"tavikaccountid":"42"}
      {" ", "h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0.s", "42"},  // blank counts as empty
      {"7", "h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0.s", "7"},   // a stored id wins
      {"", "eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0", ""},         // one segment
      {"", "h.bm90IGpzb24.s", ""},                         // "not json"
      {"", "h.eyJ0YXZpa2FjY291bnRpZCI6NDJ9.s", ""},        // a numeric claim
      {"", "", ""},
  };
  for (const auto& c : cases) {
    sign_in_as(c.stored_id, c.token);
    const auto loaded = load_account_session();
    ASSERT_TRUE(loaded) << c.token << ": the record loads whatever its id";
    const std::string expected = *c.loaded ? c.loaded : c.stored_id;
    EXPECT_EQ(loaded->tavikaccountid(), expected) << c.token;
    EXPECT_EQ(app_client_store::get_value<models::AccountSession>()->tavikaccountid(), c.stored_id)
        << "the stored record is not rewritten";
    EXPECT_EQ(signed_in_account_id(), *c.loaded ? std::optional<std::string>(c.loaded) : std::nullopt)
        << c.token;
  }
}

TEST_F(Identity, TheEmailAndTheStatusLineAsTheLoginScreenReadsThem) {
  EXPECT_EQ(session_email(), "");
  models::AccountSession s;
  s.set_tavikaccountid("tavikaccountid5");
  s.set_email("five@b.test");
  app_client_store::set_value(s);
  EXPECT_EQ(session_email(), "five@b.test");
  local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");
  EXPECT_EQ(session_email(), "") << "signed out";

  EXPECT_EQ(load_auth_status(), "");
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"Sending link to a@b.test", ""},
      {"Opening Google sign-in", ""},
      {"Redirecting ", ""},
      {"Verifying code", ""},
      {"Finishing sign-in", ""},
      {"Signed out.", "Signed out."},
      {"Signed in.", "Signed in."},
      {"Could not finish Sending ", "Could not finish Sending "},  // the word elsewhere is kept
      {" Sending x", " Sending x"},
      {"Sending", "Sending"},  // no blank after it: no progress line
  };
  for (const auto& c : cases) {
    local_store::put_string_value("app_auth_status", c.stored);
    EXPECT_EQ(load_auth_status(), c.read) << c.stored;
  }
}

TEST_F(Identity, TheTextsThatNameTheUser) {
  sign_in_as("tavikaccountid5", "token");
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid5");
  me.set_username("ada");
  me.set_display_name("Ada L");
  app_client_store::set_value("app.chat.me", me);
  for (const char* own : {"You", "tavikaccountid5", "Ada L", "ada", "@ada"})
    EXPECT_TRUE(refers_to_self(own)) << own;
  for (const char* other : {"", "you", "tavikaccountid50", "Ada", "@@ada", " ada"})
    EXPECT_FALSE(refers_to_self(other)) << other;
}

}  // namespace
}  // namespace tavik::identity
