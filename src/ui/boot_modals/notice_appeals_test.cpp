#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/boot_modals/testing/notice_modals_root.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/chat_view/moderation_until/testing/scoped_time_zone.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::boot_modals {
namespace {

using api::testing::recorded_body;
using nlohmann::json;
using tavik::testing::StandIn;
using testing::NoticeModalsRoot;
using ui_flags::AppealStatus;
using veltra::testing::TestDom;

constexpr const char* kStatePath = "/v1/moderation/my-state";

class NoticeAppeals : public api::ModerationTest {
 protected:
  // The text of all elements run together without separators, which is why the expected strings
  // below have none either.
  static std::string page_text(const TestDom& dom) { return dom.text(dom.tree().root().id()); }

  // Runs the loop (the stand-in answers on it) and re-renders until `text` shows.
  static bool wait_for_text(TestDom& dom, const std::string& text) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return page_text(dom).find(text) != std::string::npos;
    });
  }

  static json appeals() { return stand_in().requests("accounts", kAppealsPath); }

  // Waits until an appeal has reported its outcome, which success and failure both do through
  // REPORT_RESULT. A timeout is recorded as a failed expectation and does not stop the test.
  static void wait_for_result(TestDom& dom) {
    EXPECT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      return ui_flags::REPORT_RESULT.peek().has_value();
    }));
  }
};

// The notices as the response gate and the chat view raise them.
struct Notice {
  const char* what;
  std::function<void()> raise;
  // The exact label to click, which differs between the banned card and the other notices.
  const char* appeal_button;
};

const Notice kBan{"ban notice",
                  [] {
                    // The two true flags give the ban wording; the same signal with both false
                    // gives the restriction below.
                    ui_flags::MODERATION_NOTICE.set(ui_flags::ModerationRecord{std::nullopt, {}, true, true});
                    ui_flags::MODERATION_NOTICE_OPEN.set(true);
                  },
                  "Click here to appeal"};
const Notice kRestriction{
    "restriction notice",
    [] {
      ui_flags::MODERATION_NOTICE.set(ui_flags::ModerationRecord{std::nullopt, {}, false, false});
      ui_flags::MODERATION_NOTICE_OPEN.set(true);
    },
    "Click here to appeal"};
const Notice kBannedCard{"banned card",
                         [] {
                           // The token is what makes the card offer an appeal at all, and it
                           // becomes the bearer of the request.
                           ui_flags::BANNED_ACCOUNT_NOTICE.set(
                               ui_flags::BannedAccountNotice{"Banned.", std::string("appeal-token-1")});
                           ui_flags::MODERATION_NOTICE_OPEN.set(true);
                         },
                         "Appeal"};
const Notice kCensor{
    "censor notice",
    [] {
      // The empty braces leave the appeal status at its default, which equals not_appealed; the
      // failure test below compares against that.
      ui_flags::CENSOR_NOTICE.set(ui_flags::CensorNotice{{}, "app-dm:tavikaccountid7-tavikaccountid9", 4242});
    },
    "Click here to appeal"};
const Notice kGroupLock{
    "group-lock notice",
    [] {
      ui_flags::GROUP_LOCK_NOTICE.set(ui_flags::GroupLockNotice{{}, "group-5", "Lamps", ""});
    },
    "Click here to appeal"};

// One click per notice must send one request with the right row, report success and leave the
// notice pending. The banned card differs from the signed-in notices: its bearer is the appeal
// token, not the session's, and its target id is empty, so the token alone tells whose appeal it
// is.
TEST_F(NoticeAppeals, EachNoticeSendsItsRowAndAnAcceptedAppealShowsPending) {
  struct Case {
    Notice notice;
    std::string bearer;
    const char* kind;
    const char* chat_id;
    const char* target_id;
    std::int64_t message_id;
    // Checks the state each notice keeps its appeal in. The banned card keeps it in the component,
    // so there the check is that no moderation record was created.
    std::function<bool()> marked;
  } cases[] = {
      {kBan, std::string("Bearer ") + kToken, "ban", "", "tavikaccountid7", 0,
       [] { return ui_flags::MODERATION_NOTICE.peek()->appeal == AppealStatus::pending(); }},
      {kRestriction, std::string("Bearer ") + kToken, "restrict", "", "tavikaccountid7", 0,
       [] { return ui_flags::MODERATION_NOTICE.peek()->appeal == AppealStatus::pending(); }},
      {kBannedCard, "Bearer appeal-token-1", "ban", "", "", 0,
       [] { return !ui_flags::MODERATION_NOTICE.peek(); }},
      {kCensor, std::string("Bearer ") + kToken, "censor", "app-dm:tavikaccountid7-tavikaccountid9", "4242",
       4242,
       [] {
         const auto& records = history_sync::MESSAGE_CENSOR_RECORDS.peek();
         // An accepted censor appeal must also reach the message's own record, which did not exist
         // before and so has to come out censored as well as pending.
         auto it = records.find({"app-dm:tavikaccountid7-tavikaccountid9", 4242});
         return ui_flags::CENSOR_NOTICE.peek()->appeal == AppealStatus::pending() && it != records.end() &&
                it->second.censored && it->second.status == "pending";
       }},
      {kGroupLock, std::string("Bearer ") + kToken, "group_lock", "", "group-5", 0,
       [] { return ui_flags::GROUP_LOCK_NOTICE.peek()->appeal == AppealStatus::pending(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice.what);
    app_client_store::testing::start_fresh_account();
    // The test framework calls SetUp once per test, not per case, so the loop repeats it by hand
    // to start from a clean account and server.
    SetUp();
    TestDom dom(NoticeModalsRoot);
    c.notice.raise();
    ASSERT_TRUE(wait_for_text(dom, c.notice.appeal_button));
    dom.click(*dom.find_by_text(c.notice.appeal_button));
    // This line appears only once the answer has been handled, so the checks after it need no
    // further waiting.
    ASSERT_TRUE(wait_for_text(dom, "Your appeal is under review."));
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek()->title, "Appeal submitted.");
    EXPECT_TRUE(c.marked());

    // Filtered by the appeals path, so the banned card's status lookup does not count towards the
    // one request expected.
    const json sent = appeals();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(StandIn::header(sent[0], "authorization"), c.bearer);
    const auto appeal = recorded_body<wire::AppealSubmitRequest>(sent[0]);
    EXPECT_EQ(appeal.kind(), c.kind);
    EXPECT_EQ(appeal.chat_id(), c.chat_id);
    EXPECT_EQ(appeal.target_id(), c.target_id);
    EXPECT_EQ(appeal.message_id(), c.message_id);
  }
}

TEST_F(NoticeAppeals, ARefusedOrFailedAppealChangesNoAppealState) {
  for (const Notice& notice : {kBan, kBannedCard, kCensor, kGroupLock}) {
    // One fault is an HTTP error answer, the other a connection closed without any answer; both
    // must end the same way for the user.
    for (const json& fault :
         {json{{"path", kAppealsPath}, {"status", 500}}, json{{"path", kAppealsPath}, {"action", "close"}}}) {
      SCOPED_TRACE(std::string(notice.what) + " " + fault.dump());
      app_client_store::testing::start_fresh_account();
      SetUp();
      // The fault is added after SetUp and before the click, so the appeal itself is what meets
      // it.
      stand_in().add_fault(fault);
      TestDom dom(NoticeModalsRoot);
      notice.raise();
      ASSERT_TRUE(wait_for_text(dom, notice.appeal_button));
      dom.click(*dom.find_by_text(notice.appeal_button));
      wait_for_result(dom);
      // The apostrophe is the typographic one, so a plain ' in the title would fail this
      // comparison.
      EXPECT_EQ(ui_flags::REPORT_RESULT.peek()->title, "Couldn’t submit appeal");
      EXPECT_TRUE(dom.find_by_text(notice.appeal_button)) << "the appeal is still offered";
      EXPECT_EQ(page_text(dom).find("under review"), std::string::npos);
      // Catches a record marked before the server has accepted the appeal.
      EXPECT_TRUE(history_sync::MESSAGE_CENSOR_RECORDS.peek().empty());
      // Only the signal this case raised holds a value, so each check applies to its own notice.
      // The banned card sets none of the three and is covered by the page text above.
      if (auto n = ui_flags::MODERATION_NOTICE.peek()) EXPECT_EQ(n->appeal, AppealStatus::not_appealed());
      if (auto n = ui_flags::CENSOR_NOTICE.peek()) EXPECT_EQ(n->appeal, AppealStatus::not_appealed());
      if (auto n = ui_flags::GROUP_LOCK_NOTICE.peek()) EXPECT_EQ(n->appeal, AppealStatus::not_appealed());
    }
  }
}

// Mounts the card with a token whose answer is pending, rejected or refused, then changes only the
// message. The shown status must survive that change and the lookup must not be sent again.
TEST_F(NoticeAppeals, TheBannedCardLooksItsStateUpOncePerMount) {
  // The decision time below is 00:07 UTC on 5 March 2026, so a zone west of UTC would print 4
  // March.
  moderation_until::testing::ScopedTimeZone zone("UTC0");
  stand_in().put_state("moderation-states/tok-pending", {{"appeal_status", "pending"}});
  stand_in().put_state("moderation-states/tok-rejected",
                       {{"appeal_status", "rejected"}, {"appeal_decided_at_ms", 1'772'669'220'000}});
  struct Case {
    const char* token;
    const char* shown;
  } cases[] = {
      {"tok-pending", "Your appeal is under review."},
      {"tok-rejected", "Your appeal was rejected on 5 Mar 2026.Re-appeal"},
      {"tok-unknown", "Appeal"},  // refused: not appealed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // Clears the request log so that each case can expect exactly one lookup. The states put
    // before the loop have to survive this call.
    stand_in().reset();
    // The flag is still up from the previous case; left so, the new DOM would mount a card with
    // the old token first and send a lookup for it.
    ui_flags::MODERATION_NOTICE_OPEN.set(false);
    TestDom dom(NoticeModalsRoot);
    ui_flags::BANNED_ACCOUNT_NOTICE.set(ui_flags::BannedAccountNotice{"Banned.", std::string(c.token)});
    ui_flags::MODERATION_NOTICE_OPEN.set(true);
    dom.settle();
    ASSERT_TRUE(
        veltra::testing::run_until([&] { return stand_in().requests("accounts", kStatePath).size() == 1; }));
    // For tok-unknown this text is the same before and after the answer, so the wait above for the
    // request is what shows that a lookup took place.
    ASSERT_TRUE(wait_for_text(dom, std::string("Account bannedBanned.") + c.shown + "Back to sign in"))
        << page_text(dom);
    // A re-render with another message keeps the card and its answer.
    ui_flags::BANNED_ACCOUNT_NOTICE.set(ui_flags::BannedAccountNotice{"Still banned.", std::string(c.token)});
    ASSERT_TRUE(wait_for_text(dom, std::string("Still banned.") + c.shown));
    // Lets the loop run dry, so a second lookup started by the re-render would be in the log by
    // the time it is counted.
    veltra::testing::run_until_idle();
    EXPECT_EQ(stand_in().requests("accounts", kStatePath).size(), 1u);
    const json lookup = stand_in().requests("accounts", kStatePath)[0];
    EXPECT_EQ(StandIn::header(lookup, "authorization"), std::string("Bearer ") + c.token);
  }
}

// The lookup fails by an error status, by a body that does not parse, and by a connection closed
// on another path, /v1/services. In each case the card must fall back to offering the appeal.
TEST_F(NoticeAppeals, AFailedLookupLeavesTheAppealOffered) {
  for (const json& fault : {json{{"path", kStatePath}, {"status", 500}},
                            json{{"path", kStatePath}, {"body_base64", "AAE="}},  // field key 0
                            json{{"path", "/v1/services"}, {"action", "close"}}}) {
    SCOPED_TRACE(fault.dump());
    stand_in().reset();
    stand_in().add_fault(fault);
    ui_flags::MODERATION_NOTICE_OPEN.set(false);
    TestDom dom(NoticeModalsRoot);
    ui_flags::BANNED_ACCOUNT_NOTICE.set(ui_flags::BannedAccountNotice{"Banned.", std::string("tok")});
    ui_flags::MODERATION_NOTICE_OPEN.set(true);
    dom.settle();
    // Any request will do here, because with the last fault the my-state request may never be
    // sent.
    ASSERT_TRUE(veltra::testing::run_until([&] { return !stand_in().requests().empty(); }));
    // The button also shows before an answer comes, so the failure has to be handled first for the
    // check to mean anything.
    veltra::testing::run_until_idle();
    dom.settle();
    EXPECT_TRUE(dom.find_by_text("Appeal"));
  }
}

}  // namespace
}  // namespace tavik::boot_modals
