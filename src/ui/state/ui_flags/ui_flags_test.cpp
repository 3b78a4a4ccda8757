/*
 * Calls the operations that write the notice signals and checks the values those signals then
 * hold; no screen or modal is rendered. The signals are global to the process, so the fixture
 * resets them before and after each test, and no test starts with a value another one left. Most
 * tests call an operation and look at the signals with peek. The last two cover the sign-out
 * reset: first the signals it brings back to their defaults, then the push switch, which is read
 * from the store and therefore keeps its value.
 */
#include "src/ui/state/ui_flags/ui_flags.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/state/ui_flags/appeal_markers.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "src/ui/state/ui_flags/report_result.h"
#include "src/ui/state/ui_flags/upload_limit.h"

namespace tavik::ui_flags {
namespace {

class UiFlags : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }
};

// The fields are the end time, the appeal, whether it is a ban, and the flag that
// apply_moderation_state takes as its fourth argument. The order differs from that call's, so take
// care when comparing the two.
const ModerationRecord kOpenEndedBan{std::nullopt, AppealStatus::not_appealed(), true, false};

TEST_F(UiFlags, TheProfileRestrictionNoticeNamesTheBlockAndItsEnd) {
  // No moderation is recorded yet, so there is no block to name and the flag reads as empty.
  EXPECT_FALSE(read_profile_notice_flag());
  using Kind = ModerationBlock::Kind;
  // The three rows cover the three wordings: the second field gives "permanently", an end time
  // gives a date, and neither gives no term at all. 1,772,841,600,000 ms is exactly 00:00 UTC on
  // Mar 7, 2026, so formatting it in a time zone west of UTC would give Mar 6 and fail the row.
  const struct {
    ModerationBlock block;
    const char* title;
    const char* body;
  } cases[] = {
      {{Kind::AccountRestricted, true, std::nullopt},
       "Account restricted",
       "Your account is restricted permanently, so your profile can't be changed."},
      {{Kind::AccountBanned, false, 1'772'841'600'000},
       "Account banned",
       "Your account is banned until Mar 7, 2026, so your profile can't be changed."},
      {{Kind::AccountRestricted, false, std::nullopt},
       "Account restricted",
       "Your account is restricted, so your profile can't be changed."},
  };
  for (const auto& c : cases) {
    show_profile_restriction_notice(c.block);
    // An assertion that ends the test, because the two checks after it dereference the optional.
    ASSERT_TRUE(REPORT_RESULT.peek());
    EXPECT_EQ(REPORT_RESULT.peek()->title, c.title);
    EXPECT_EQ(REPORT_RESULT.peek()->body, c.body);
  }
  // The record goes straight into the signal, without the modal that apply_moderation_state would
  // open. Its third field is false, so the block read back is a restriction and not a ban.
  MODERATION_STATE.set(ModerationRecord{std::nullopt, AppealStatus::not_appealed(), false, true});
  ASSERT_TRUE(read_profile_notice_flag());
  EXPECT_EQ(read_profile_notice_flag()->kind, Kind::AccountRestricted);
}

TEST_F(UiFlags, BanShowsTheModalAndARepeatReopensItWithoutChangingTheRecord) {
  apply_moderation_state(true, false, std::nullopt, false, AppealStatus::not_appealed());
  EXPECT_EQ(MODERATION_STATE.peek(), kOpenEndedBan);
  EXPECT_EQ(MODERATION_NOTICE.peek(), kOpenEndedBan);
  EXPECT_TRUE(MODERATION_NOTICE_OPEN.peek());

  MODERATION_NOTICE_OPEN.set(false);  // the user closed the modal
  // The verdict equals the recorded one, so the closed modal stays closed; otherwise each repeated
  // report would bring back what the user dismissed. set_moderation_notice is the call that opens
  // it again for an equal record.
  apply_moderation_state(true, false, std::nullopt, false, AppealStatus::not_appealed());
  EXPECT_FALSE(MODERATION_NOTICE_OPEN.peek()) << "an unchanged verdict alone does not reopen it";
  set_moderation_notice(*MODERATION_STATE.peek());
  EXPECT_TRUE(MODERATION_NOTICE_OPEN.peek());
  EXPECT_EQ(MODERATION_NOTICE.peek(), kOpenEndedBan);
}

TEST_F(UiFlags, ARestrictionThenAChangedVerdictReplacesTheRecord) {
  // A restriction with an end time: the block below carries that time, and its second field stays
  // false.
  apply_moderation_state(false, true, 1'800'000'000'000, false, AppealStatus::not_appealed());
  ASSERT_TRUE(MODERATION_STATE.peek());
  EXPECT_FALSE(MODERATION_STATE.peek()->banned);
  EXPECT_EQ(current_moderation_block(),
            (ModerationBlock{ModerationBlock::Kind::AccountRestricted, false, 1'800'000'000'000}));

  // This verdict is a ban with no end and a rejected appeal. The expected record keeps nothing of
  // the restriction before it, so the end at 1,800,000,000,000 must be gone and not merged in.
  apply_moderation_state(true, false, std::nullopt, true, AppealStatus::rejected(5));
  const ModerationRecord ban{std::nullopt, AppealStatus::rejected(5), true, true};
  EXPECT_EQ(MODERATION_STATE.peek(), ban);
  EXPECT_EQ(MODERATION_NOTICE.peek(), ban);
  // The fourth argument was true this time, and it shows up as the second field of the block.
  EXPECT_EQ(current_moderation_block(),
            (ModerationBlock{ModerationBlock::Kind::AccountBanned, true, std::nullopt}));
}

TEST_F(UiFlags, ALiftClearsEveryModerationNoticeButOnlyAfterARecord) {
  // With nothing recorded, an all-clear verdict stores no record at all, so an empty state means
  // that no moderation is known.
  apply_moderation_state(false, false, std::nullopt, false, AppealStatus::not_appealed());
  EXPECT_FALSE(MODERATION_STATE.peek());
  EXPECT_FALSE(MODERATION_NOTICE_OPEN.peek());

  // Without a record, a lift leaves a banned-account notice alone.
  raise_banned_account_notice("banned", "token");
  apply_moderation_state(false, false, std::nullopt, false, AppealStatus::not_appealed());
  EXPECT_TRUE(BANNED_ACCOUNT_NOTICE.peek());
  // The banned-account notice and the moderation record share this one open flag, so a lift that
  // closed it here would hide a notice it has nothing to do with.
  EXPECT_TRUE(MODERATION_NOTICE_OPEN.peek());

  // Once a ban is recorded, the same all-clear call takes the other path: it empties the state,
  // the modal's record and the banned-account notice, and closes the modal.
  apply_moderation_state(true, false, std::nullopt, false, AppealStatus::not_appealed());
  apply_moderation_state(false, false, std::nullopt, false, AppealStatus::not_appealed());
  EXPECT_FALSE(MODERATION_STATE.peek());
  EXPECT_FALSE(MODERATION_NOTICE.peek());
  EXPECT_FALSE(BANNED_ACCOUNT_NOTICE.peek());
  EXPECT_FALSE(MODERATION_NOTICE_OPEN.peek());
  EXPECT_FALSE(current_moderation_block());
}

TEST_F(UiFlags, BannedAccountNoticeAsksForTheSignInScreen) {
  raise_banned_account_notice("Your account has been banned.", std::nullopt);
  EXPECT_EQ(BANNED_ACCOUNT_NOTICE.peek(),
            (BannedAccountNotice{"Your account has been banned.", std::nullopt}));
  // Raising the notice writes two signals besides its own: the flag that opens the modal and the
  // request that leads to the sign-in screen.
  EXPECT_TRUE(MODERATION_NOTICE_OPEN.peek());
  EXPECT_TRUE(SIGN_IN_SCREEN_REQUEST.peek());
}

TEST_F(UiFlags, AppealMarkersTouchOnlyNoticesThatAreThereAndNotPending) {
  // All notices are empty at this point. A marker that built a default notice just to set its
  // appeal would make one appear with nothing behind it.
  mark_moderation_appeal_pending();
  mark_censor_appeal_pending();
  mark_group_lock_appeal_pending();
  EXPECT_FALSE(MODERATION_STATE.peek());
  EXPECT_FALSE(MODERATION_NOTICE.peek());
  EXPECT_FALSE(CENSOR_NOTICE.peek());
  EXPECT_FALSE(GROUP_LOCK_NOTICE.peek());

  // The three notices start from a rejected appeal, an appeal never made and one already pending.
  // The first two must become pending and the third must stay as it is, while the other fields,
  // such as the end time 42 and the id 7, keep their values.
  apply_moderation_state(true, false, 42, false, AppealStatus::rejected(std::nullopt));
  CENSOR_NOTICE.set(CensorNotice{AppealStatus::not_appealed(), "chat", 7});
  GROUP_LOCK_NOTICE.set(GroupLockNotice{AppealStatus::pending(), "g", "Group", "grp"});
  mark_moderation_appeal_pending();
  mark_censor_appeal_pending();
  mark_group_lock_appeal_pending();
  // The moderation record is held twice, as the last reported state and as what the modal
  // describes, so the marker has to change both copies.
  EXPECT_EQ(MODERATION_STATE.peek()->appeal, AppealStatus::pending());
  EXPECT_EQ(MODERATION_NOTICE.peek()->appeal, AppealStatus::pending());
  EXPECT_EQ(MODERATION_STATE.peek()->expires_at_ms, 42);
  EXPECT_EQ(CENSOR_NOTICE.peek(), (CensorNotice{AppealStatus::pending(), "chat", 7}));
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(), (GroupLockNotice{AppealStatus::pending(), "g", "Group", "grp"}));
}

TEST_F(UiFlags, ReportResultReplacesTheOneShowing) {
  // The texts are string_view constants, which do not convert to std::string implicitly, hence the
  // explicit copies.
  show_report_result(std::string(kReportFailedTitle), std::string(kTryAgainBody));
  show_report_result(std::string(kReportSubmittedTitle), std::string(kReportSubmittedBody));
  EXPECT_EQ(REPORT_RESULT.peek(),
            (ReportResult{std::string(kReportSubmittedTitle), std::string(kReportSubmittedBody)}));
}

TEST_F(UiFlags, UploadErrorCodes) {
  using namespace media_upload;
  // 199 ASCII bytes, then "é" (two bytes) straddling the 200-byte cut.
  const std::string long_body = std::string(199, 'x') + "\xC3\xA9" + "tail";
  // The upload limit needs both the status and the text: the "forbidden" row has only the 403, and
  // the 400 row has only the text, so neither opens the modal. limit_modal is also the expected
  // answer of is_upload_limit_reached, because the two must agree.
  struct Case {
    UploadError error;
    std::string stage;
    std::string code;
    bool limit_modal;
  } cases[] = {
      {UploadHttpError{403, R"({"error":"upload_limit_reached"})"}, "presign", "upload_limit_reached", true},
      {UploadHttpError{403, R"({"error":"forbidden"})"}, "register",
       R"(register_http_403_{"error":"forbidden"})", false},
      {UploadHttpError{413, long_body}, "presign", "presign_http_413_" + std::string(199, 'x'), false},
      {UploadHttpError{500, ""}, "presign_multipart", "presign_multipart_http_500", false},
      {UploadHttpError{400, "upload_limit_reached"}, "presign", "presign_http_400_upload_limit_reached",
       false},
      {UploadNotSignedIn{}, "presign", "not_logged_in", false},
      {UploadRequestFailed{"timed out"}, "register", "register request failed: timed out", false},
      {UploadParseFailed{"bad json"}, "presign", "presign response parse failed: bad json", false},
  };
  for (const Case& c : cases) {
    // Classifying an error can open the modal but does not close it, so without this line the true
    // of the first row would carry over into the rows after it.
    UPLOAD_LIMIT_NOTICE_OPEN.set(false);
    EXPECT_EQ(classify_upload_error(c.error, c.stage), c.code);
    EXPECT_EQ(UPLOAD_LIMIT_NOTICE_OPEN.peek(), c.limit_modal) << c.code;
    EXPECT_EQ(is_upload_limit_reached(c.error), c.limit_modal) << c.code;
  }
}

TEST_F(UiFlags, SignOutResetBringsEveryGlobalBackToItsDefault) {
  // Each signal set here first leaves its default, since a check after the reset proves nothing
  // about a signal that never moved.
  RETURN_SCREEN.set(app::AppScreen{app::screens::ArchiveList{2}});
  ADD_FRIEND_DIALOG_OPEN.set(true);
  NEW_GROUP_DIALOG_OPEN.set(true);
  JOIN_GROUP_DIALOG_OPEN.set(true);
  HOME_OUTGOING_VIEW.set(true);
  SELF_NOTES_SYSTEM_VIEW.set(true);
  FRIEND_EVENTS.set({FriendEvent{"e1", 1, "request_sent", "a", "b", ""}});
  FRIEND_EVENTS_LOADING.set(true);
  CHAT_OPENED_FROM_HOME.set(true);
  HOME_SETTINGS_OPEN.set(true);
  // This call and raise_banned_account_notice below also move the signals that have no set call of
  // their own here, such as MODERATION_NOTICE_OPEN and SIGN_IN_SCREEN_REQUEST.
  apply_moderation_state(true, false, std::nullopt, false, AppealStatus::not_appealed());
  // A default-built notice is enough: the optional then holds a value, and the reset has to empty
  // it.
  GROUP_LOCK_NOTICE.set(GroupLockNotice{});
  CENSOR_NOTICE.set(CensorNotice{});
  UPLOAD_LIMIT_NOTICE_OPEN.set(true);
  SIGN_IN_PREPARATION_OPEN.set(true);
  raise_banned_account_notice("m", std::nullopt);
  ONBOARDING_REQUEST.set(true);
  LOBBY_AGE_UNVERIFIED.set(true);
  show_report_result("t", "b");
  DM_RESOLVE_NOTICE.set(std::string(kDmResolveRetry));

  veltra::reset_all_global_signals();

  // These signals share one type, so their addresses fit in one list; the others differ in type
  // and are checked one by one.
  for (const auto* flag :
       {&ADD_FRIEND_DIALOG_OPEN, &NEW_GROUP_DIALOG_OPEN, &JOIN_GROUP_DIALOG_OPEN, &HOME_OUTGOING_VIEW,
        &SELF_NOTES_SYSTEM_VIEW, &FRIEND_EVENTS_LOADING, &CHAT_OPENED_FROM_HOME, &HOME_SETTINGS_OPEN,
        &MODERATION_NOTICE_OPEN, &UPLOAD_LIMIT_NOTICE_OPEN, &SIGN_IN_PREPARATION_OPEN,
        &SIGN_IN_SCREEN_REQUEST, &ONBOARDING_REQUEST, &LOBBY_AGE_UNVERIFIED}) {
    EXPECT_FALSE(flag->peek());
  }
  EXPECT_FALSE(RETURN_SCREEN.peek());
  EXPECT_TRUE(FRIEND_EVENTS.peek().empty());
  EXPECT_FALSE(MODERATION_NOTICE.peek());
  EXPECT_FALSE(MODERATION_STATE.peek());
  EXPECT_FALSE(GROUP_LOCK_NOTICE.peek());
  EXPECT_FALSE(CENSOR_NOTICE.peek());
  EXPECT_FALSE(BANNED_ACCOUNT_NOTICE.peek());
  EXPECT_FALSE(REPORT_RESULT.peek());
  EXPECT_FALSE(DM_RESOLVE_NOTICE.peek());
}

// The push switch is this device's: it is stored, so neither a restart nor
// the sign-out's reset turns it back on, and a device that never chose is on.
TEST_F(UiFlags, ThePushSwitchIsStoredAndOutlivesTheSignOutReset) {
  // The default shows only while nothing is stored, so the test needs a fresh store and not just
  // reset signals.
  app_client_store::testing::start_fresh_account();
  EXPECT_TRUE(PUSH_ENABLED.peek());
  set_push_enabled(false);
  EXPECT_EQ(local_store::get_bool_value(kPushEnabledKey), false);
  veltra::reset_all_global_signals();
  EXPECT_FALSE(PUSH_ENABLED.peek());
  // Renaming the key so that it starts with "app." would hand this device's choice to the sign-out
  // wipe.
  EXPECT_FALSE(kPushEnabledKey.starts_with("app.")) << "the sign-out wipe keeps it";
  // A stored false would come back as false after the reset, so the true below shows that this
  // call also changed what is stored.
  push_permission_request(true);
  veltra::reset_all_global_signals();
  EXPECT_TRUE(PUSH_ENABLED.peek());
  // The fixture resets signals but not the store, so the test has to remove what it stored itself.
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::ui_flags
