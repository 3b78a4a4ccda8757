/*
 * Feeds answers to the response gate and checks the application state they leave: the stored
 * session, the session epoch, the moderation and ban notices, the sign-in request and the realtime
 * channel. The fixture signs an account in and plants the entries a ban must remove, so that their
 * absence afterwards means something. Hooks stand in for the channel and for the live call, which
 * makes their number and order visible. The last test checks the fallback text that a ban without
 * a message shows.
 */
#include "src/ui/chat_messages_api/response_gate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "config/app_config.h"
#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/banned_account_message.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/outbound_frames.h"

namespace tavik::api {
namespace {

using local_store::testing::sign_in_as;
using ui_flags::AppealStatus;
using ui_flags::BannedAccountNotice;
using ui_flags::ModerationRecord;

// Store, flags and hooks are global, so the fixture clears them on both sides of a test.
class ResponseGate : public ::testing::Test {
 protected:
  // Also called by the table test before each row, so it must bring any earlier state back to
  // signed in. The two planted strings use the keys the gate removes on a ban.
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid7", "token");
    local_store::put_string_value("app_pending_signup", "pending");
    local_store::put_string_value("app_auth_status", "Signed in.");
  }
  void TearDown() override {
    // The installed hook refers to a local variable of the test and must be gone before anything
    // else can close the channel.
    wire::install_realtime_channel_hooks({});
    app_client_store::testing::start_fresh_account();
  }

  // True only when all four traces of a ban are there: session and pending sign-up removed,
  // sign-out stamp written, status line gone. A ban that skips one of these steps fails the test.
  static bool session_ended() {
    return !app_client_store::get_value<models::AccountSession>() &&
           !app_client_store::detail::find_bytes("app_pending_signup") &&
           local_store::get_string_value(local_store::kSignedOutAtKey).has_value() &&
           !local_store::get_string_value("app_auth_status");
  }

  static HttpResponse forbidden(std::string body) { return HttpResponse{403, {}, std::move(body)}; }

  // Built before SetUp runs, so the times written during a test come from it and can be compared
  // exactly.
  veltra::testing::VirtualClock clock_;
};

// Every row passes through the same checks, so a row that should change nothing also proves that
// no notice, epoch change or channel close slipped in.
TEST_F(ResponseGate, ForbiddenBodiesTable) {
  struct Case {
    std::string what;
    std::uint16_t status;
    // Members of the wrong type count as missing. In the row with odd members "no" is no boolean,
    // so the ban stands; -5 is not unsigned, so there is no expiry; and 1 is no boolean, so it is
    // not permanent. 18446744073709551615 is above the signed 64-bit maximum and gives no expiry
    // either.
    std::string body;
    // Besides the return value this decides the epoch, the sign-in request, the channel close and
    // the hang-up, which happen together or not at all.
    bool ends_session;
    std::optional<ModerationRecord> moderation;
    // "<fallback>" marks a row whose text is worked out in the loop, because it depends on the
    // stored account.
    std::optional<BannedAccountNotice> banned;
  } cases[] = {
      {"moderated alone: an open-ended ban", 403, R"({"error":"moderated"})", false,
       ModerationRecord{std::nullopt, AppealStatus::not_appealed(), true, false}, std::nullopt},
      {"moderated restriction", 403,
       R"({"error":"moderated","is_banned":false,"expires_at_ms":1800000000000,"permanent":true})", false,
       ModerationRecord{1'800'000'000'000, AppealStatus::not_appealed(), false, true}, std::nullopt},
      {"moderated with odd members", 403,
       R"({"error":"moderated","is_banned":"no","expires_at_ms":-5,"permanent":1})", false,
       ModerationRecord{std::nullopt, AppealStatus::not_appealed(), true, false}, std::nullopt},
      {"expiry beyond the signed range", 403, R"({"error":"moderated","expires_at_ms":18446744073709551615})",
       false, ModerationRecord{std::nullopt, AppealStatus::not_appealed(), true, false}, std::nullopt},
      {"account banned", 403,
       R"({"error":"account_banned","message":"Banned for spam.","appeal_token":"tok"})", true, std::nullopt,
       BannedAccountNotice{"Banned for spam.", "tok"}},
      {"account banned, no texts", 403, R"({"error":"account_banned","message":7})", true, std::nullopt,
       BannedAccountNotice{"<fallback>", std::nullopt}},
      {"not JSON", 403, "<html>Forbidden</html>", false, std::nullopt, std::nullopt},
      {"JSON but no object", 403, R"(["moderated"])", false, std::nullopt, std::nullopt},
      {"another error", 403, R"({"error":"forbidden"})", false, std::nullopt, std::nullopt},
      {"error not a text", 403, R"({"error":true})", false, std::nullopt, std::nullopt},
      {"not a 403", 401, R"({"error":"account_banned"})", false, std::nullopt, std::nullopt},
  };
  int closes = 0;
  wire::install_realtime_channel_hooks({.open = {}, .close = [&closes] { ++closes; }, .wake_flusher = {}});
  // A ban ends a live call as a sign-out does: first, while the session still stands.
  std::vector<bool> hang_ups;  // whether the session stood at each
  // Notes whether the session was still stored when the hook ran. If the gate removed it first,
  // the entry would be false and the peer could no longer be told.
  session::install_sign_out_hooks({.before_sign_out = [&hang_ups] {
    hang_ups.push_back(app_client_store::get_value<models::AccountSession>().has_value());
  }});
  for (Case& c : cases) {
    // A row that ends the session would otherwise leave the next one signed out and its notices
    // standing.
    SetUp();
    closes = 0;
    hang_ups.clear();
    // Read after SetUp, so that only a change made by the gate can make it stale.
    const std::int64_t epoch = models::session_epoch();
    // Resolved after SetUp, from the same store contents the gate will read for its own fallback.
    if (c.banned && c.banned->message == "<fallback>") c.banned->message = banned_account_message();

    EXPECT_EQ(intercept_ban_response(HttpResponse{c.status, {}, c.body}), c.ends_session) << c.what;

    EXPECT_EQ(session_ended(), c.ends_session) << c.what;
    EXPECT_EQ(!models::is_session_epoch_current(epoch), c.ends_session) << c.what;
    EXPECT_EQ(ui_flags::MODERATION_STATE.peek(), c.moderation) << c.what;
    // State and notice are separate: the first is the recorded verdict, the second what the modal
    // shows. A "moderated" answer sets both to the same record.
    EXPECT_EQ(ui_flags::MODERATION_NOTICE.peek(), c.moderation) << c.what;
    EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek(), c.banned) << c.what;
    EXPECT_EQ(ui_flags::MODERATION_NOTICE_OPEN.peek(), c.moderation || c.banned) << c.what;
    EXPECT_EQ(ui_flags::SIGN_IN_SCREEN_REQUEST.peek(), c.ends_session) << c.what;
    EXPECT_EQ(closes, c.ends_session ? 1 : 0) << c.what << ": the realtime channel closes with the session";
    // A vector with the single value true stands for one hang-up with the session still in place;
    // an empty one for none.
    EXPECT_EQ(hang_ups, c.ends_session ? std::vector<bool>{true} : std::vector<bool>{}) << c.what;
  }
  // The hook holds a reference to hang_ups, and TearDown clears only the channel hooks.
  session::install_sign_out_hooks({});
}

TEST_F(ResponseGate, SignOutStampIsTheCurrentTime) {
  intercept_ban_response(forbidden(R"({"error":"account_banned"})"));
  EXPECT_EQ(local_store::get_string_value(local_store::kSignedOutAtKey),
            std::to_string(clock_.wall_clock_unix_ms()));
}

// The second answer repeats the verdict already recorded, so a gate that reacted only to changes
// would leave the modal closed.
TEST_F(ResponseGate, EveryModeratedAnswerReopensTheModal) {
  intercept_ban_response(forbidden(R"({"error":"moderated"})"));
  ui_flags::MODERATION_NOTICE_OPEN.set(false);  // the user closed it
  // The recorded state stays, so the notice must be filled from it again.
  ui_flags::MODERATION_NOTICE.set(std::nullopt);
  intercept_ban_response(forbidden(R"({"error":"moderated"})"));
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  EXPECT_EQ(ui_flags::MODERATION_NOTICE.peek(), ui_flags::MODERATION_STATE.peek());
}

// This entry takes no status, so the caller must know that the body came with a 403. The harmless
// body goes first because the second one ends the session.
TEST_F(ResponseGate, ParsedBodiesTakeTheSameDecision) {
  EXPECT_FALSE(intercept_ban_body(nlohmann::json{{"error", "blocked"}}));
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  EXPECT_TRUE(intercept_ban_body(nlohmann::json{{"error", "account_banned"}, {"message", "m"}}));
  EXPECT_TRUE(session_ended());
}

// Uses no fixture and so resets the store itself. With nothing cached the text cannot name an
// account and asks for a new sign-in instead.
TEST(BannedAccountMessage, NamesTheCachedAccountOrAsksToSignInAgain) {
  app_client_store::testing::reset_store();
  const std::string& email = config::app_config().support.email;
  EXPECT_EQ(
      banned_account_message(),
      "Your account has been banned. Please contact " + email +
          " — sign out and back in to see your tavikaccountid, which we need to look you up and tell you "
          "how long the ban lasts.");
  // Once an account is cached its id appears twice: as the banned account and as what to quote to
  // support.
  MeResp me;
  me.set_tavikaccountid("tavikaccountid42");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  EXPECT_EQ(banned_account_message(),
            "Your account tavikaccountid42 has been banned. Please contact " + email +
                " with tavikaccountid42 to find out how long the ban lasts and to appeal.");
  // Keeps the cached account from changing the fallback text in later tests.
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::api
