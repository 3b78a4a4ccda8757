/*
 * Drives store_session against a client store started afresh and reads back what it left there:
 * the session, the last account, the status line, the stamp and the epoch. One seeded key stands
 * for an account's local data, and its absence afterwards tells that a wipe ran. A table covers
 * how the previous account and the new one are compared. Two longer tests then go through a ban
 * and an ordinary sign-out, where the stamp matters too.
 */
#include "src/ui/state/session/store_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/sign_out.h"

namespace tavik::session {
namespace {

// Spelled out again because store_session.cpp keeps its constant in an unnamed namespace. The two
// must stay equal, or the cases seed and read a key that store_session ignores.
constexpr const char* kLastAccount = "app_last_account_tavikaccountid";
// JWTs whose payload carries only {"tavikaccountid":"tavikaccountid1"} or "...2".
constexpr const char* kToken1 = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkMSJ9.s";
constexpr const char* kToken2 = "h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkMiJ9.s";

// The default token is no JWT and so has no claim to read: with it the id field alone decides the
// account, and a blank one leaves the session without any.
models::AccountSession session_of(const char* id, const char* token = "t") {
  models::AccountSession s;
  s.set_tavikaccountid(id);
  s.set_access_token(token);
  return s;
}

class StoreSession : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // One key of the previous account's data; a wipe removes it.
  static void seed_account_data() { local_store::put_string_value("app.chat.outbox", "old account's"); }
  // Also true when nothing was seeded, so seed_account_data has to run before the call being
  // checked.
  static bool wiped() { return !local_store::get_string_value("app.chat.outbox"); }
};

TEST_F(StoreSession, WipesOnlyWhenAnotherAccountSignsIn) {
  struct Case {
    const char* what;
    std::optional<models::AccountSession> stored;
    const char* last_account;  // null: none stored
    models::AccountSession next;
    bool wipes;
    const char* last_after;  // null: none written
  } cases[] = {
      {"same id", session_of("tavikaccountid1"), nullptr, session_of("tavikaccountid1"), false,
       "tavikaccountid1"},
      {"another id", session_of("tavikaccountid1"), nullptr, session_of("tavikaccountid2"), true,
       "tavikaccountid2"},
      {"ids compare untrimmed", session_of("tavikaccountid1"), nullptr, session_of(" tavikaccountid1"), true,
       " tavikaccountid1"},
      {"the stored session beats the last account", session_of("tavikaccountid1"), "tavikaccountid2",
       session_of("tavikaccountid1"), false, "tavikaccountid1"},
      {"no session: the last account, another", std::nullopt, "tavikaccountid1",
       session_of("tavikaccountid2"), true, "tavikaccountid2"},
      {"no session: the last account, same", std::nullopt, "tavikaccountid1", session_of("tavikaccountid1"),
       false, "tavikaccountid1"},
      {"no session, no last account", std::nullopt, nullptr, session_of("tavikaccountid2"), false,
       "tavikaccountid2"},
      {"a blank last account is none", std::nullopt, "  ", session_of("tavikaccountid2"), false,
       "tavikaccountid2"},
      {"a new session without an id wipes nothing", session_of("tavikaccountid1"), nullptr, session_of(""),
       false, nullptr},
      {"token ids, another", session_of("", kToken1), nullptr, session_of("", kToken2), true,
       "tavikaccountid2"},
      {"token ids, same", session_of("", kToken1), nullptr, session_of(" ", kToken1), false,
       "tavikaccountid1"},
      {"a stored id against a token id", session_of("tavikaccountid1"), nullptr, session_of("", kToken2),
       true, "tavikaccountid2"},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole table, so each case clears what the one before it stored.
    app_client_store::testing::start_fresh_account();
    // Written straight to the store, not through store_session, which would also set the last
    // account. That way a case can hold a session and a last account that disagree.
    if (c.stored) app_client_store::set_value(*c.stored);
    if (c.last_account) local_store::put_string_value(kLastAccount, c.last_account);
    seed_account_data();
    const auto epoch = models::peek_session_epoch();

    store_session(c.next, "Signed in.");

    EXPECT_EQ(wiped(), c.wipes) << c.what;
    // A blank new id leaves the key unwritten, hence the null. In the wiping cases the new id is
    // written after the wipe, so it must be there.
    EXPECT_EQ(local_store::get_string_value(kLastAccount),
              c.last_after ? std::optional<std::string>(c.last_after) : std::nullopt)
        << c.what;
    EXPECT_EQ(app_client_store::get_value<models::AccountSession>()->access_token(), c.next.access_token());
    EXPECT_EQ(local_store::get_string_value("app_auth_status"), "Signed in.") << c.what;
    EXPECT_EQ(models::peek_session_epoch(), epoch + 1) << c.what;
  }
}

// An OAuth session carries its id only in the token, and the ban sign-out
// wipes nothing: the next account must still start clean.
TEST_F(StoreSession, AnotherAccountAfterABanOfATokenOnlySessionStartsClean) {
  // Leaves tavikaccountid1, read from the token's claim, as the last account. Once the session is
  // removed below, that key is what tells the next store whose data is here.
  store_session(session_of("", kToken1), "Signed in.");
  seed_account_data();
  // The ban sign-out: the session goes, the stamp is set, nothing is wiped.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");

  store_session(session_of("", kToken2), "Signed in.");
  EXPECT_TRUE(wiped());
  EXPECT_EQ(local_store::get_string_value(kLastAccount), "tavikaccountid2");
  EXPECT_EQ(identity::signed_in_account_id(), "tavikaccountid2");
}

TEST_F(StoreSession, TheStampHidesAWrittenBackSessionUntilTheNextStore) {
  store_session(session_of("tavikaccountid1"), "Signed in.");
  sign_out();
  app_client_store::set_value(session_of("tavikaccountid1"));  // a late task writes it back
  // The session is in the store again, yet the stamp set by sign_out keeps it from loading.
  EXPECT_FALSE(identity::load_account_session());
  EXPECT_EQ(identity::session_email(), "");
  // The same account signs in, so nothing counts as a switch; the stamp is removed outside that
  // check and goes all the same.
  store_session(session_of("tavikaccountid1"), "Signed in.");
  EXPECT_FALSE(local_store::get_string_value(local_store::kSignedOutAtKey));
  EXPECT_EQ(identity::signed_in_account_id(), "tavikaccountid1");
}

}  // namespace
}  // namespace tavik::session
