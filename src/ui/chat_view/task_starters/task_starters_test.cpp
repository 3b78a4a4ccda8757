/*
 * Mounts small components that call the hooks and records which tasks ran, in order, in a shared
 * list. Global signals stand for the conditions, so a test can flip them from outside the
 * component and let the page settle to see what started.
 */
#include "src/ui/chat_view/task_starters/task_starters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

std::vector<std::string> started;
veltra::GlobalSignal<bool> PENDING{[] { return false; }};
veltra::GlobalSignal<bool> PREPARING{[] { return false; }};
// The component's own signal, handed out so that a test can read and set it while the component is
// mounted.
std::optional<veltra::Signal<int>> steps;

TaskStart note(std::string what) {
  return [what]() -> veltra::Task<void> {
    started.push_back(what);
    co_return;
  };
}

veltra::Element TicketsOverlay() {
  use_tickets_overlay_tasks(
      note("load"), [] { return PENDING.read(); }, note("upload"));
  return veltra::empty();
}

veltra::Element PreparingOverlay() {
  steps = veltra::use_signal(3);
  use_reset_when_raised<int>([] { return PREPARING.read(); }, *steps);
  return veltra::empty();
}

// An empty `group` stands for no selection and is passed on as nullopt.
veltra::Element RosterView(const std::string& group) {
  use_inspection_roster_start(group.empty() ? std::nullopt : std::optional<std::string>(group),
                              [](std::string g) -> veltra::Task<void> {
                                started.push_back("roster " + g);
                                co_return;
                              });
  return veltra::empty();
}

class TaskStarters : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    started.clear();
  }
  void TearDown() override {
    // Lets go of the handle, whose component went with the test's page.
    steps.reset();
    app_client_store::testing::start_fresh_account();
  }
};

// The page settles after each change, because the effect must see the false in between; only then
// does the second true count as a new rise.
TEST_F(TaskStarters, TheTicketsOverlayLoadsOnceAndUploadsEachTimeAttachmentsWait) {
  TestDom dom(TicketsOverlay);
  dom.settle();
  EXPECT_EQ(started, (std::vector<std::string>{"load"}));
  PENDING.set(true);
  dom.settle();
  PENDING.set(false);
  dom.settle();
  PENDING.set(true);
  dom.settle();
  EXPECT_EQ(started, (std::vector<std::string>{"load", "upload", "upload"}));
}

// The signal begins at 3, so the 0 after the rise can only come from the reset to int's default.
// The 2 set afterwards must survive, as the flag has not gone down in between.
TEST_F(TaskStarters, ThePreparingOverlayResetsItsStepsWhenTheFlagGoesUp) {
  TestDom dom(PreparingOverlay);
  dom.settle();
  EXPECT_EQ(steps->peek(), 3) << "the flag is down";
  PREPARING.set(true);
  dom.settle();
  EXPECT_EQ(steps->peek(), 0);
  steps->set(2);
  dom.settle();
  EXPECT_EQ(steps->peek(), 2) << "not again while it stays up";
}

// Mounts the view anew for each situation, since the check is made once per mount.
TEST_F(TaskStarters, TheRosterIsFetchedOnlyDuringAnInspectionOfASelectedGroup) {
  {
    TestDom dom(RosterView, std::string("g1"));
    dom.settle();
  }
  EXPECT_TRUE(started.empty()) << "no inspection";
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  {
    // With an inspection active but no group selected nothing may be added, so the final list
    // holds the one fetch for "g1".
    TestDom none(RosterView, std::string());
    none.settle();
    TestDom dom(RosterView, std::string("g1"));
    dom.settle();
  }
  EXPECT_EQ(started, (std::vector<std::string>{"roster g1"}));
}

}  // namespace
}  // namespace tavik::chat_view
