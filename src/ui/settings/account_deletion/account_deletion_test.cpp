#include "src/ui/settings/account_deletion/account_deletion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/settings/account_deletion/delete_account_page.h"
#include "veltra/testing/test_dom.h"

namespace tavik::account_deletion {
namespace {

using veltra::ElementId;
using veltra::testing::TestDom;

constexpr std::int64_t kDay = 86'400'000;
// The stand-in schedules by the real clock.
std::int64_t real_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The settings screen's part: it owns the state and asks for the status.
std::optional<DeletionState> hosted;
veltra::Element Host() {
  const DeletionState state = use_deletion_state();
  use_deletion_status(state);
  // The copy holds the same signals as the mounted page, so a test can peek at values the page
  // does not show.
  hosted = state;
  return delete_account_page(state);
}

TEST(DeletionTexts, ConfirmMatchesTrimmedInAnyCaseOnly) {
  const struct {
    const char* typed;
    bool matches;
  } cases[] = {
      {"confirm", true},   {" CONFIRM ", true}, {"\tConfirm\n", true}, {"confirmm", false},
      {"con firm", false}, {"", false},         {"confir", false},     {"confirm.", false},
  };
  for (const auto& c : cases) EXPECT_EQ(confirm_text_matches(c.typed), c.matches) << c.typed;
}

// The cases sit on both sides of each step: 0 ms left is "shortly" and 1 ms is a day, exactly one
// day is still 1, and one millisecond more makes 2.
TEST(DeletionTexts, DaysLeftRoundUp) {
  const std::int64_t now = 1'700'000'000'000;
  const struct {
    std::int64_t at;
    const char* text;
  } cases[] = {
      {now - 5, "shortly"},          {now, "shortly"},
      {now + 1, "in 1 day"},         {now + kDay, "in 1 day"},
      {now + kDay + 1, "in 2 days"}, {now + 14 * kDay, "in 14 days"},
  };
  for (const auto& c : cases) EXPECT_EQ(deletion_days_text(c.at, now), c.text) << c.at - now;
  // The true difference is about -1.8e19 ms, below the 64-bit range. Wrapped integer arithmetic
  // would make it 1 ms and give "in 1 day", so "shortly" shows that the subtraction is done in
  // doubles.
  EXPECT_EQ(
      deletion_days_text(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()),
      "shortly")
      << "the difference of two extreme times does not wrap";
}

// Signs in and empties the account's deletion record before and after each test, so a deletion
// scheduled in one test is not found pending by the next. hosted is reset for the same reason: it
// is a global and would otherwise keep the last page's state.
class DeleteAccountPage : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);
    hosted.reset();
    stand_in().put_state("account-deletion/tavikaccountid7", nlohmann::json::object());
  }
  void TearDown() override {
    stand_in().put_state("account-deletion/tavikaccountid7", nlohmann::json::object());
    hosted.reset();
    StandInTest::TearDown();
  }

  // Requests are counted per exact path: "/v1/account/delete" does not take in the status or
  // cancel requests below it.
  static nlohmann::json recorded(std::string_view path) { return stand_in().requests("chat_api", path); }
  static ElementId by_test(const TestDom& dom, std::string_view name) {
    const auto found = dom.find_by_attribute("data-app-test", name);
    EXPECT_TRUE(found) << name;
    return *found;
  }
  // Settles first, so the lookup sees the page after pending updates. That makes it usable as a
  // condition that run_until polls.
  static bool shown(TestDom& dom, std::string_view name) {
    dom.settle();
    return dom.find_by_attribute("data-app-test", name).has_value();
  }
  // The page renders no message line for an empty message, so a missing line reads as the empty
  // string.
  static std::string message(TestDom& dom) {
    dom.settle();
    const auto line = dom.find_by_attribute("data-app-test", "deletion-message");
    return line ? dom.text(*line) : std::string();
  }
  // Types `text`, presses "Delete account" and confirms in the dialog.
  static void schedule(TestDom& dom, std::string text) {
    dom.input(by_test(dom, "deletion-confirm-input"), std::move(text));
    dom.click(by_test(dom, "deletion-delete"));
    ASSERT_TRUE(shown(dom, "deletion-dialog"));
    dom.click(by_test(dom, "deletion-dialog-confirm"));
  }
  // True while exactly one status request is on record, so it fits a test's first mount; a second
  // mount asks again and makes it false.
  static bool status_answered() { return recorded("/v1/account/delete/status").size() == 1; }
};

TEST_F(DeleteAccountPage, ScheduleShowsTheNoticeAndCancelClearsIt) {
  TestDom dom(Host);
  // As a client sees it: the answer arrives a little after the service scheduled.
  dom.clock().set_wall_clock(real_now_ms() + 60'000);
  // Both conditions are needed: the form is also what the page shows before any status answer, so
  // seeing it alone would not tell that the request went out.
  ASSERT_TRUE(veltra::testing::run_until([&] { return status_answered() && shown(dom, "deletion-form"); }));
  EXPECT_TRUE(dom.attribute(by_test(dom, "deletion-delete"), "disabled")) << "nothing typed";

  // The answer is held so the clicks below land while the request is in flight.
  stand_in().add_fault({{"path", "/v1/account/delete"},
                        {"method", "POST"},
                        {"action", "delay"},
                        {"delay_ms", 1500},
                        {"count", 1}});
  // Spaces and capitals here take the trimmed, case-blind match through the real input field and
  // button.
  schedule(dom, " CONFIRM ");
  EXPECT_EQ(dom.text(by_test(dom, "deletion-dialog-confirm")), "Scheduling\u2026");
  EXPECT_EQ(dom.style(by_test(dom, "deletion-dialog"), "z-index"), "10002");
  // Two clicks during the flight: the repeated confirm must not send a second request, which the
  // count of posts checks below, and the keep button must not close the dialog.
  dom.click(by_test(dom, "deletion-dialog-confirm"));
  dom.click(by_test(dom, "deletion-dialog-keep"));
  EXPECT_TRUE(shown(dom, "deletion-dialog")) << "the dialog stays while scheduling";

  ASSERT_TRUE(veltra::testing::run_until([&] { return shown(dom, "deletion-notice"); }));
  EXPECT_FALSE(shown(dom, "deletion-dialog"));
  const nlohmann::json posts = recorded("/v1/account/delete");
  ASSERT_EQ(posts.size(), 1u) << "a click while in flight sends nothing";
  EXPECT_EQ(posts[0].at("body_base64"), "");
  EXPECT_EQ(tavik::testing::StandIn::header(posts[0], "content-type"), "application/x-protobuf");
  // The page's clock runs a minute ahead of the service, so the time left is about 13.9993 days
  // and rounds up to 14. With a clock behind the service it would be a little over 14 and read 15.
  EXPECT_NE(dom.text(by_test(dom, "deletion-notice-text")).find("deletion in 14 days. Sign in"),
            std::string::npos)
      << dom.text(by_test(dom, "deletion-notice-text"));
  EXPECT_EQ(hosted->delete_confirm_text.peek(), "");

  // A cancel that fails keeps the notice; the next one clears it.
  stand_in().add_fault({{"path", "/v1/account/delete/cancel"}, {"status", 500}, {"count", 1}});
  dom.click(by_test(dom, "deletion-cancel"));
  ASSERT_TRUE(veltra::testing::run_until([&] { return message(dom) == kCancelFailed; }));
  EXPECT_TRUE(shown(dom, "deletion-notice"));
  // Held, so the button is read while the cancel is in flight.
  stand_in().add_fault({{"path", "/v1/account/delete/cancel"},
                        {"method", "POST"},
                        {"action", "delay"},
                        {"delay_ms", 1500},
                        {"count", 1}});
  dom.click(by_test(dom, "deletion-cancel"));
  EXPECT_EQ(dom.text(by_test(dom, "deletion-cancel")), "Cancelling\u2026");
  ASSERT_TRUE(veltra::testing::run_until([&] { return message(dom) == kCancelled; }));
  EXPECT_TRUE(shown(dom, "deletion-form"));
  const nlohmann::json cancels = recorded("/v1/account/delete/cancel");
  // The failed attempt and the one that succeeded; the second could be sent because the failure
  // lowered deletion_cancelling again.
  ASSERT_EQ(cancels.size(), 2u);
  EXPECT_EQ(cancels[1].at("body_base64"), "");
  EXPECT_EQ(message(dom), "Deletion cancelled \u2014 your account is active.");
}

TEST_F(DeleteAccountPage, AFailedScheduleKeepsTheTypedText) {
  // The service does hold a pending deletion here, but the status request fails, so the form below
  // shows that a failure is not taken for a pending answer.
  stand_in().put_state("account-deletion/tavikaccountid7", {{"pending", true}, {"deletion_at_ms", 1}});
  stand_in().add_fault({{"path", "/v1/account/delete/status"}, {"status", 500}, {"count", 1}});
  // Counted before the mount. A failed status changes nothing on the page, so the count falling
  // back to this value is the sign that its task has ended.
  const std::size_t tasks_before = veltra::testing::live_task_count();
  TestDom dom(Host);
  ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks_before; }));
  EXPECT_TRUE(shown(dom, "deletion-form")) << "a failed status is silent";
  EXPECT_EQ(message(dom), "");
  // Cleared before scheduling, so the attempt below starts from an account without a deletion.
  stand_in().put_state("account-deletion/tavikaccountid7", nlohmann::json::object());
  stand_in().add_fault({{"path", "/v1/account/delete"}, {"status", 503}, {"count", 1}});
  schedule(dom, "confirm");
  ASSERT_TRUE(veltra::testing::run_until([&] { return message(dom) == kScheduleFailed; }));
  EXPECT_FALSE(shown(dom, "deletion-dialog"));
  EXPECT_TRUE(shown(dom, "deletion-form"));
  // Checked in the signal and in the field itself, as the field takes its value from the signal.
  EXPECT_EQ(hosted->delete_confirm_text.peek(), "confirm");
  EXPECT_EQ(dom.property(by_test(dom, "deletion-confirm-input"), "value"), "confirm");

  // Opening the dialog again clears the old message.
  dom.click(by_test(dom, "deletion-delete"));
  EXPECT_EQ(message(dom), "");
}

// Leaving the page right after confirming, or right after cancelling,
// cancels neither request: both reach the service.
TEST_F(DeleteAccountPage, ScheduleAndCancelRunToTheirEndWhenThePageIsLeft) {
  {
    // The inner scope destroys the page straight after the confirm click, with no wait for the
    // answer.
    TestDom dom(Host);
    ASSERT_TRUE(veltra::testing::run_until([&] { return status_answered() && shown(dom, "deletion-form"); }));
    schedule(dom, "confirm");
  }
  ASSERT_TRUE(veltra::testing::run_until([] { return recorded("/v1/account/delete").size() == 1; }));
  {
    // A new mount starts with fresh state, so the notice can come only from the status answer,
    // which proves that the first page's request was carried out.
    TestDom dom(Host);
    ASSERT_TRUE(veltra::testing::run_until([&] { return shown(dom, "deletion-notice"); }))
        << "the service scheduled it";
    dom.click(by_test(dom, "deletion-cancel"));
  }
  ASSERT_TRUE(veltra::testing::run_until([] { return recorded("/v1/account/delete/cancel").size() == 1; }));
}

TEST_F(DeleteAccountPage, TheStatusRestoresAPendingDeletionAndNeverClearsOne) {
  // One minute short of three days is about 2.9993 days, which rounds up to 3. The minute also
  // absorbs the moments that pass before the page's clock is set.
  stand_in().put_state("account-deletion/tavikaccountid7",
                       {{"pending", true}, {"deletion_at_ms", real_now_ms() + 3 * kDay - 60'000}});
  {
    // Held, so the answer cannot land before the page's clock is set.
    stand_in().add_fault(
        {{"path", "/v1/account/delete/status"}, {"action", "delay"}, {"delay_ms", 500}, {"count", 1}});
    TestDom dom(Host);
    dom.clock().set_wall_clock(real_now_ms());
    ASSERT_TRUE(veltra::testing::run_until([&] { return shown(dom, "deletion-notice"); }));
    const std::string notice = dom.text(by_test(dom, "deletion-notice-text"));
    EXPECT_NE(notice.find("deletion in 3 days."), std::string::npos) << notice;
  }
  // Scheduled in this visit, then a status saying "not pending" arrives.
  stand_in().put_state("account-deletion/tavikaccountid7", nlohmann::json::object());
  // The status answer is held for 1500 ms and the schedule request is not, so the schedule's
  // answer can land first and the late status meets a deletion already pending.
  stand_in().add_fault({{"path", "/v1/account/delete/status"},
                        {"status", 200},
                        {"body", ""},
                        {"content_type", "application/x-protobuf"},
                        {"delay_ms", 1500},
                        {"count", 1}});
  const std::size_t tasks_before = veltra::testing::live_task_count();
  TestDom dom(Host);
  schedule(dom, "confirm");
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.advance(1);
    return shown(dom, "deletion-notice");
  }));
  // One request from each of the two mounts, so the late status really was asked for.
  ASSERT_EQ(recorded("/v1/account/delete/status").size(), 2u);
  // An answer that is not pending leaves no trace on the page to wait for, so the end of the tasks
  // is awaited before the notice is checked once more.
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.advance(1);
    return veltra::testing::live_task_count() <= tasks_before;
  }));
  EXPECT_TRUE(shown(dom, "deletion-notice")) << "a status that is not pending clears nothing";
}

}  // namespace
}  // namespace tavik::account_deletion
