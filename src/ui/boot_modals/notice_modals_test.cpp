/*
 * Checks what the notice modals show, how they are styled and how they close, without a server.
 * Tests set the signals, call settle to render, and read the page through its data-modal and
 * data-modal-card attributes. One root mounts all the modals, so a test can also check which
 * notice wins and that several can show together. Signals and the local store are shared by the
 * tests in the process, which is why the fixture resets them on both sides.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "config/app_config.h"
#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/boot_modals/notice_account_id.h"
#include "src/ui/boot_modals/testing/notice_modals_root.h"
#include "src/ui/chat_view/moderation_until/testing/scoped_time_zone.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {
namespace {

using testing::NoticeModalsRoot;
using ui_flags::AppealStatus;
using veltra::testing::TestDom;

class NoticeModals : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // Resetting here as well keeps a raised notice or a cached account id from leaking into tests of
  // other fixtures.
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Writes the account record under the cache key itself, the place the notices read the id from,
  // so no sign-in is needed.
  static void cache_account_id(const std::string& id) {
    api::MeResp me;
    me.set_tavikaccountid(id);
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }

  static bool shows(const TestDom& dom, const char* modal) {
    return dom.find_by_attribute("data-modal", modal).has_value();
  }
  static bool has_text(const TestDom& dom, const std::string& text) {
    return dom.text(dom.tree().root().id()).find(text) != std::string::npos;
  }
  // The modal must be on the page, as the lookup result is used without a check.
  static std::string modal_text(const TestDom& dom, const char* modal) {
    return dom.text(*dom.find_by_attribute("data-modal", modal));
  }
};

// A ban without an end: the empty first value makes the notice say "banned permanently".
ui_flags::ModerationRecord ban(AppealStatus appeal = AppealStatus::not_appealed()) {
  return {std::nullopt, appeal, true, true};
}

// Both frames on the shared overlay: the backdrop and the card keep the
// styles the notices have always had, declaration for declaration.
veltra::Element DarkFrame() {
  return dark_modal("sample", [] {}, "20px 22px", true, {veltra::html::p({}, "Body")});
}
veltra::Element SheetFrame() {
  return sheet_modal("sample", kTopNoticeZ, [] {}, {veltra::html::p({}, "Body")});
}

TEST_F(NoticeModals, TheFramesKeepTheirBackdropAndCardStyles) {
  struct Case {
    // A plain function pointer, since each frame is mounted as the root component of its own DOM.
    veltra::Element (*root)();
    std::string backdrop, card;
  };
  // The dark case asks for a column, so its card style ends with the flex declarations. The sheet
  // case passes kTopNoticeZ, so the two backdrops also differ by one in z-index.
  const Case cases[] = {
      {DarkFrame,
       "position: fixed; inset: 0; display: flex; align-items: center; justify-content: center; background: "
       "rgba(0,0,0,0.55); padding: 24px; z-index: 2147483646; box-sizing: border-box;",
       "background: var(--tc-bg-primary); color: var(--tc-text-primary); max-width: 360px; width: 100%; "
       "border-radius: 12px; padding: 20px 22px; box-shadow: 0 8px 28px rgba(0,0,0,0.45); box-sizing: "
       "border-box; "
       "display: flex; flex-direction: column; gap: 14px; text-align: center;"},
      {SheetFrame,
       "position: fixed; inset: 0; display: flex; align-items: center; justify-content: center; background: "
       "rgba(0,0,0,0.45); padding: 20px; z-index: 2147483647; box-sizing: border-box;",
       "background: var(--tc-bg-primary); color: var(--tc-text-primary); border: 1px solid "
       "var(--tc-separator); "
       "border-radius: 14px; max-width: 360px; width: 100%; padding: 18px; box-sizing: border-box; "
       "box-shadow: 0 "
       "8px 28px rgba(0,0,0,0.45);"},
  };
  for (const Case& c : cases) {
    TestDom dom(c.root);
    // Whole strings are compared, so a reordered declaration or a changed space fails too, even
    // where the page would look the same.
    EXPECT_EQ(dom.attribute(*dom.find_by_attribute("data-modal", "sample"), "style"), c.backdrop);
    EXPECT_EQ(dom.attribute(*dom.find_by_attribute("data-modal-card", "sample"), "style"), c.card);
  }
}

TEST_F(NoticeModals, NothingShowsWithoutANotice) {
  TestDom dom(NoticeModalsRoot);
  EXPECT_TRUE(dom.find_all_by_attribute("data-modal", "").empty());
  EXPECT_EQ(dom.text(dom.tree().root().id()), "");
  // The record alone must not show: the open flag decides whether there is an account notice, the
  // record only which one.
  ui_flags::MODERATION_NOTICE.set(ban());  // raised but not open
  dom.settle();
  EXPECT_EQ(dom.text(dom.tree().root().id()), "");
}

// Steps one DOM through the account notice's faces without closing it: refused, banned,
// restricted, then the banned card. Each step leaves the earlier signals set, so it also checks
// the order in which they win.
TEST_F(NoticeModals, TheThreeFacesOfTheAccountNotice) {
  TestDom dom(NoticeModalsRoot);
  ui_flags::MODERATION_NOTICE_OPEN.set(true);
  dom.settle();
  // With no record and no cached account, the text falls back to the generic refusal and the
  // placeholder id.
  ASSERT_TRUE(shows(dom, "action-refused"));
  EXPECT_EQ(
      modal_text(dom, "action-refused"),
      "Action refusedThe server refused this action. This is not a decision about your account — please try "
      "again, and if it keeps happening contact " +
          config::app_config().support.email + " with your account ID " + std::string(kUnknownAccountId) +
          ".Copy IDOK");

  ui_flags::MODERATION_NOTICE.set(ban());
  // Cached before settle, so the notice that replaces the refusal already reads the real id.
  cache_account_id("tavikaccountid7");
  dom.settle();
  EXPECT_FALSE(shows(dom, "action-refused"));
  ASSERT_TRUE(shows(dom, "moderation-notice"));
  EXPECT_TRUE(has_text(dom, "Account banned"));
  EXPECT_TRUE(has_text(dom, "Your account tavikaccountid7 has been banned permanently."));
  EXPECT_TRUE(has_text(dom, "Account: tavikaccountid7"));

  ui_flags::MODERATION_NOTICE.set(ui_flags::ModerationRecord{std::nullopt, {}, false, false});
  dom.settle();
  EXPECT_TRUE(has_text(dom, "Account restricted"));
  EXPECT_TRUE(has_text(dom, "Your account tavikaccountid7 has been restricted. You can’t send"));

  // A banned notice wins over both, with or without a token; without one the
  // card offers no appeal.
  ui_flags::BANNED_ACCOUNT_NOTICE.set(ui_flags::BannedAccountNotice{"Banned for spam.", std::nullopt});
  // The restriction record is still set at this point, so the card really has to win over it.
  dom.settle();
  EXPECT_FALSE(shows(dom, "moderation-notice"));
  ASSERT_TRUE(shows(dom, "banned-account"));
  // The exact text proves that nothing stands between the message and the button, so no appeal is
  // offered.
  EXPECT_EQ(modal_text(dom, "banned-account"), "Account bannedBanned for spam.Back to sign in");
}

// Shows the ban notice once per appeal status and checks which line and button appear, and that
// the others do not. A rejection without a time and one with time 0 both leave out the date.
TEST_F(NoticeModals, TheAppealSectionByStatus) {
  // The rejected line prints a calendar day, which must not depend on the zone of the machine
  // running the test.
  moderation_until::testing::ScopedTimeZone zone("UTC0");
  TestDom dom(NoticeModalsRoot);
  ui_flags::MODERATION_NOTICE_OPEN.set(true);
  struct Case {
    AppealStatus status;
    const char* line;    // "" for none
    const char* button;  // "" for none
  } cases[] = {
      {AppealStatus::not_appealed(), "", "Click here to appeal"},
      {AppealStatus::pending(), "Your appeal is under review.", ""},
      {AppealStatus::rejected(1'772'669'220'000), "Your appeal was rejected on 5 Mar 2026.", "Re-appeal"},
      {AppealStatus::rejected(std::nullopt), "Your appeal was rejected.", "Re-appeal"},
      {AppealStatus::rejected(0), "Your appeal was rejected.", "Re-appeal"},
  };
  for (const Case& c : cases) {
    ui_flags::MODERATION_NOTICE.set(ban(c.status));
    dom.settle();
    const std::string shown = modal_text(dom, "moderation-notice");
    for (const char* text : {"Your appeal", "Click here to appeal", "Re-appeal"}) {
      // Each phrase is expected exactly when the case names it. For a pending appeal that is "Your
      // appeal" alone; for a rejected one "Your appeal" and "Re-appeal"; for one not yet made only
      // "Click here to appeal".
      const bool expected = std::string(c.line).starts_with(text) || std::string(c.button) == text ||
                            (std::string(text) == "Your appeal" && *c.line != '\0');
      EXPECT_EQ(shown.find(text) != std::string::npos, expected) << text << " in " << shown;
    }
    // The loop above only looks for fragments; these two lines look for the full line and button
    // label.
    if (*c.line != '\0') EXPECT_TRUE(dom.find_by_text(c.line)) << c.line;
    if (*c.button != '\0') EXPECT_TRUE(dom.find_by_text(c.button)) << c.button;
  }
  // The censor and group-lock notices share the section.
  ui_flags::CENSOR_NOTICE.set(ui_flags::CensorNotice{AppealStatus::pending(), "app-dm:a-b", 42});
  // The empty handle leaves the parentheses out of the group's sentence, as the expected text
  // below shows.
  ui_flags::GROUP_LOCK_NOTICE.set(
      ui_flags::GroupLockNotice{AppealStatus::rejected(std::nullopt), "g1", "Lamps", ""});
  dom.settle();
  EXPECT_EQ(modal_text(dom, "censor-notice"),
            "Message censoredThis message has violated policy and has been censored.Message #42Your appeal "
            "is under "
            "review.Got it");
  EXPECT_EQ(
      modal_text(dom, "group-lock-notice"),
      "This group is lockedLamps has been locked, please appeal.Your appeal was rejected.Re-appealGot it");
}

// Copies once with the placeholder and once with a real id, from two different notices. The copied
// text must match the shown one, and the notice must still be there afterwards.
TEST_F(NoticeModals, CopyIdCopiesTheShownIdAndKeepsTheModal) {
  TestDom dom(NoticeModalsRoot);
  // A reference, so the copies made later in the test show up through it.
  const veltra::testing::FakeClipboard& clipboard = dom.clipboard();
  ui_flags::MODERATION_NOTICE_OPEN.set(true);
  dom.settle();
  dom.click(*dom.find_by_text("Copy ID"));
  EXPECT_EQ(clipboard.text(), kUnknownAccountId);
  EXPECT_TRUE(shows(dom, "action-refused"));

  cache_account_id("tavikaccountid7");
  // The first notice is closed before the next opens, so the page has a single "Copy ID" for the
  // search by text to find.
  ui_flags::MODERATION_NOTICE_OPEN.set(false);
  ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.set(true);
  dom.settle();
  EXPECT_TRUE(has_text(
      dom, "please email " + config::app_config().support.email + " with your account ID tavikaccountid7."));
  dom.click(*dom.find_by_text("Copy ID"));
  // The fake keeps each copied text in order, so this also shows that one click makes one copy.
  EXPECT_EQ(clipboard.copied, (std::vector<std::string>{std::string(kUnknownAccountId), "tavikaccountid7"}));
  EXPECT_TRUE(shows(dom, "upload-limit"));
}

// Every modal: a click on its card keeps it; its backdrop and its dismiss
// button each close it, clearing what it shows.
TEST_F(NoticeModals, ACardClickKeepsEveryModalAndTheBackdropOrDismissClosesIt) {
  struct Case {
    const char* modal;
    const char* dismiss;
    // Sets the signals that make this modal show; it is called twice per case, so it must work
    // again after a close.
    std::function<void()> raise;
    // True once closing has cleared what the modal shows. For the account notices that means the
    // record as well as the open flag, otherwise the old record would come back with the next
    // opening.
    std::function<bool()> cleared;
  } cases[] = {
      {"action-refused", "OK", [] { ui_flags::MODERATION_NOTICE_OPEN.set(true); },
       [] { return !ui_flags::MODERATION_NOTICE_OPEN.peek(); }},
      {"moderation-notice", "OK",
       [] {
         ui_flags::MODERATION_NOTICE.set(ban());
         ui_flags::MODERATION_NOTICE_OPEN.set(true);
       },
       [] { return !ui_flags::MODERATION_NOTICE_OPEN.peek() && !ui_flags::MODERATION_NOTICE.peek(); }},
      {"banned-account", "Back to sign in",
       [] {
         ui_flags::BANNED_ACCOUNT_NOTICE.set(ui_flags::BannedAccountNotice{"Banned.", std::nullopt});
         ui_flags::MODERATION_NOTICE_OPEN.set(true);
       },
       [] { return !ui_flags::MODERATION_NOTICE_OPEN.peek() && !ui_flags::BANNED_ACCOUNT_NOTICE.peek(); }},
      {"upload-limit", "Got it", [] { ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.set(true); },
       [] { return !ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.peek(); }},
      {"dm-resolve", "OK", [] { ui_flags::DM_RESOLVE_NOTICE.set("We couldn't open this chat right now."); },
       [] { return !ui_flags::DM_RESOLVE_NOTICE.peek(); }},
      {"report-result", "Got it",
       [] {
         ui_flags::REPORT_RESULT.set(ui_flags::ReportResult{"Report submitted.", "b"});
       },
       [] { return !ui_flags::REPORT_RESULT.peek(); }},
      {"group-lock-notice", "Got it",
       [] {
         ui_flags::GROUP_LOCK_NOTICE.set(ui_flags::GroupLockNotice{{}, "g1", "Lamps", "lamps"});
       },
       [] { return !ui_flags::GROUP_LOCK_NOTICE.peek(); }},
      {"censor-notice", "Got it",
       [] {
         ui_flags::CENSOR_NOTICE.set(ui_flags::CensorNotice{{}, "app-dm:a-b", 42});
       },
       [] { return !ui_flags::CENSOR_NOTICE.peek(); }},
  };
  for (const Case& c : cases) {
    // Each modal starts from clean signals, so the search by button text cannot hit one left over
    // from the previous case.
    app_client_store::testing::start_fresh_account();
    TestDom dom(NoticeModalsRoot);
    c.raise();
    dom.settle();
    ASSERT_TRUE(shows(dom, c.modal)) << c.modal;
    EXPECT_EQ(dom.find_all_by_attribute("data-modal-card", c.modal).size(), 1u) << c.modal;
    // The card lies inside the backdrop, so this click would close the modal if the card let it
    // through.
    dom.click(*dom.find_by_attribute("data-modal-card", c.modal));
    EXPECT_TRUE(shows(dom, c.modal)) << c.modal << ": a card click closed it";
    // Checked apart from the page, since a signal could be cleared while the modal is still drawn.
    EXPECT_FALSE(c.cleared()) << c.modal;

    dom.click(*dom.find_by_attribute("data-modal", c.modal));
    // No settle comes between the click and this check, so the click has to bring the page up to
    // date by itself.
    EXPECT_FALSE(shows(dom, c.modal)) << c.modal << ": the backdrop left it open";
    EXPECT_TRUE(c.cleared()) << c.modal;

    // Raised again in the same DOM for the second way out, which also shows that a closed modal
    // can open again.
    c.raise();
    dom.settle();
    ASSERT_TRUE(shows(dom, c.modal)) << c.modal;
    dom.click(*dom.find_by_text(c.dismiss));
    EXPECT_FALSE(shows(dom, c.modal)) << c.modal << ": " << c.dismiss << " left it open";
    EXPECT_TRUE(c.cleared()) << c.modal;
  }
}

// The case a user meets after appealing a locked group: the result opens over the lock notice.
// Both must be on the page, with the result one z-index higher, although the lock notice was
// raised first.
TEST_F(NoticeModals, TwoPendingNoticesBothShowStackedByZIndexAndOrder) {
  TestDom dom(NoticeModalsRoot);
  ui_flags::GROUP_LOCK_NOTICE.set(ui_flags::GroupLockNotice{{}, "g1", "Lamps", "lamps"});
  ui_flags::REPORT_RESULT.set(ui_flags::ReportResult{"Appeal submitted.", "Thanks."});
  dom.settle();
  const auto result = dom.find_by_attribute("data-modal", "report-result");
  const auto lock = dom.find_by_attribute("data-modal", "group-lock-notice");
  // Both lookups are used without a check below, so the test stops here if either modal is absent.
  ASSERT_TRUE(result && lock);
  EXPECT_EQ(dom.style(*result, "z-index"), "2147483647");
  EXPECT_EQ(dom.style(*lock, "z-index"), "2147483646");

  // Clicks the upper backdrop only; the click must clear its own signal and not pass on to the
  // notice beneath.
  dom.click(*dom.find_by_attribute("data-modal", "report-result"));
  EXPECT_FALSE(shows(dom, "report-result"));
  EXPECT_TRUE(shows(dom, "group-lock-notice")) << "closing one leaves the other";
}

}  // namespace
}  // namespace tavik::boot_modals
