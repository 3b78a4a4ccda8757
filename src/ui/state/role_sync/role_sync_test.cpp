#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/group_notices/role_sync_failure.h"
#include "src/ui/state/role_sync/role_definition_sync.h"
#include "src/ui/state/role_sync/role_sync_launcher.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::role_sync {
namespace {

using group_notices::ROLE_SYNC_FAILURE;
using nlohmann::json;

class RoleSync : public api::StandInTest {
 protected:
  std::size_t attempts(const std::string& path) const { return stand_in().requests("chat_api", path).size(); }
  // Is met by more than n requests too, so tests that need an exact number check attempts() as
  // well.
  bool wait_for_attempts(const std::string& path, std::size_t n) const {
    return veltra::testing::run_until([&] { return attempts(path) >= n; }, std::chrono::seconds(10));
  }
  static bool wait_for_notice() {
    return veltra::testing::run_until([] { return ROLE_SYNC_FAILURE.peek().has_value(); },
                                      std::chrono::seconds(10));
  }
};

// A role picker that starts the write from its handler.
struct PickerProps {
  std::string role;
  bool operator==(const PickerProps&) const = default;
};
veltra::Element RolePicker(const PickerProps& props) {
  using namespace veltra::html;
  // The handler copies the role and keeps nothing of the launched write, so no part of the
  // component is needed once the click is over.
  return button({id("create"), on_click([role = props.role] {
                   spawn_role_definition_sync("g-picker", role, "Moderators",
                                              RoleDefinitionOp::create(false, 4));
                 })},
                "Create");
}

// Each pause is approached in two steps, so an attempt that comes too early fails the test as
// surely as one that never comes.
TEST_F(RoleSync, TheScheduleRunsZeroOneTwoFourEightSecondsAndEndsInTheFailureNotice) {
  stand_in().add_fault({{"path", "/v1/groups/g-down/roles*"}, {"status", 503}});
  veltra::testing::VirtualClock clock;
  const std::string path = "/v1/groups/g-down/roles";
  spawn_role_definition_sync("g-down", "mods", "Moderators", RoleDefinitionOp::create(false, 2));
  ASSERT_TRUE(wait_for_attempts(path, 1));
  for (const std::int64_t delay : {1000, 2000, 4000, 8000}) {
    const std::size_t before = attempts(path);
    // The stand-in records a request before its answer reaches the task:
    // the pause starts once the task sleeps.
    ASSERT_TRUE(veltra::testing::run_until([&] { return clock.has_timer_due_in(delay); })) << delay;
    // For the first pause this stops at 999 of 1000 ms, where nothing may be sent; the last
    // millisecond then releases the attempt.
    clock.advance(delay - 1);
    veltra::testing::run_until_idle();
    EXPECT_EQ(attempts(path), before) << "not before its delay of " << delay << " ms";
    EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
    clock.advance(1);
    ASSERT_TRUE(wait_for_attempts(path, before + 1)) << delay;
  }
  ASSERT_TRUE(wait_for_notice());
  EXPECT_EQ(attempts(path), 5u);
  EXPECT_EQ(
      *ROLE_SYNC_FAILURE.peek(),
      "Couldn\u2019t create the role \u201cModerators\u201d on the server. Couldn't reach the server to save "
      "this change.");
  // A minute exceeds the longest pause of 8000 ms many times over, so another attempt would have
  // come due by now.
  clock.advance(60'000);
  veltra::testing::run_until_idle();
  EXPECT_EQ(attempts(path), 5u) << "no sixth attempt";
}

// An error status can still mean success: 404 to a delete says that the role is gone, and 400 with
// "role already exists" that the create has nothing left to do. Both end after one attempt without
// a notice. A 404 to a create is retried through all five attempts.
TEST_F(RoleSync, EachAnswerEndsOrContinuesTheSchedule) {
  struct Case {
    const char* group;
    RoleDefinitionOp op;
    json fault;  // on every attempt
    std::size_t attempts;
    std::optional<std::string> notice;
  } cases[] = {
      {"g-denied",
       RoleDefinitionOp::remove(),
       {{"status", 403}, {"body", {{"error", "forbidden"}}}},
       1,
       "Couldn\u2019t delete the role \u201cModerators\u201d on the server. The server refused this change "
       "\u2014 "
       "your account does not have permission to change roles in this group."},
      {"g-rejected",
       RoleDefinitionOp::create(true, 1),
       {{"status", 422}},
       1,
       "Couldn\u2019t create the role \u201cModerators\u201d on the server. The server refused this change "
       "(HTTP "
       "422)."},
      {"g-gone", RoleDefinitionOp::remove(), {{"status", 404}}, 1, std::nullopt},  // already deleted
      {"g-there",
       RoleDefinitionOp::create(false, 1),
       {{"status", 400}, {"body", "role already exists"}},
       1,
       std::nullopt},
      {"g-missing",
       RoleDefinitionOp::create(false, 1),
       {{"status", 404}},
       5,
       "Couldn\u2019t create the role \u201cModerators\u201d on the server. This role does not exist on the "
       "server "
       "and could not be created."},
  };
  for (Case& c : cases) {
    stand_in().reset();
    ROLE_SYNC_FAILURE.set(std::nullopt);
    const std::string prefix = std::string("/v1/groups/") + c.group + "/roles";
    c.fault["path"] = prefix + "*";
    stand_in().add_fault(c.fault);
    veltra::testing::VirtualClock clock;
    bool done = false;
    veltra::spawn_detached([&, op = c.op, group = std::string(c.group)]() -> veltra::Task<void> {
      co_await sync_role_definition(group, "mods", "Moderators", op);
      done = true;
    });
    // Exactly each delay, once its attempt was answered: time must not pass
    // while a request is on its way.
    for (std::size_t i = 0; i < kRoleSyncRetryDelaysMs.size() && !done; ++i) {
      // More than i recorded requests means that attempt i, counted from 0, has been sent.
      ASSERT_TRUE(veltra::testing::run_until([&] { return stand_in().requests("chat_api").size() > i; }));
      // Gives the answer time to reach the task, which then ends or goes to sleep. The result is
      // left unchecked because a retried case is expected to use up the 300 ms.
      veltra::testing::run_until([&] { return done; }, std::chrono::milliseconds(300));
      // Attempt i + 1 waits for the delay at i + 1: after attempt 0 the clock moves 1000 ms, after
      // attempt 3 it moves 8000 ms, and after attempt 4 there is nothing left to wait for.
      if (i + 1 < kRoleSyncRetryDelaysMs.size()) clock.advance(kRoleSyncRetryDelaysMs[i + 1]);
    }
    ASSERT_TRUE(veltra::testing::run_until([&] { return done; })) << c.group;
    EXPECT_EQ(stand_in().requests("chat_api").size(), c.attempts) << c.group;
    EXPECT_EQ(ROLE_SYNC_FAILURE.peek(), c.notice) << c.group;
  }
}

// The picker, shown while SHOW_PICKER holds.
veltra::GlobalSignal<bool> SHOW_PICKER{[] { return true; }};
// Reads the signal with read(), so setting it to false renders the host again and takes the picker
// away.
veltra::Element PickerHost() {
  return SHOW_PICKER.read() ? veltra::component(RolePicker, PickerProps{"mods"}) : veltra::empty();
}

// The picker is gone before the first request is known to have been sent, so the attempts and the
// notice must come from a task that does not belong to it.
TEST_F(RoleSync, ALaunchOutlivesTheComponentThatStartedIt) {
  stand_in().add_fault({{"path", "/v1/groups/g-picker/roles*"}, {"status", 503}});
  veltra::testing::TestDom dom(PickerHost);
  dom.click(*dom.find_by_id("create"));
  SHOW_PICKER.set(false);  // the picker closes at once
  dom.settle();
  ASSERT_FALSE(dom.find_by_id("create"));
  const std::string path = "/v1/groups/g-picker/roles";
  ASSERT_TRUE(wait_for_attempts(path, 1)) << "the create request is still sent";
  // The schedule's timing is the test above's; here each retry only has to
  // come once the clock has moved far enough.
  for (std::size_t sent = 2; sent <= 5; ++sent) {
    // Each poll moves the clock on by one second, so the last pause of 8000 ms takes several polls
    // before the fifth request appears.
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.advance(1'000);
      return attempts(path) >= sent;
    })) << sent;
  }
  ASSERT_TRUE(wait_for_notice()) << "and its final failure still shows the notice";
}

// Both deletes are for one group but for different roles. The second must be done on the server
// while the first is still waiting for its answer.
TEST_F(RoleSync, TwoLaunchesRunSideBySide) {
  stand_in().put_state("roles/g-two", {{"roles", {"first", "second"}}});
  // The first delete is answered slowly; the second must not wait for it.
  stand_in().add_fault({{"path", "/v1/groups/g-two/roles/first"}, {"status", 200}, {"delay_ms", 3000}});
  // Taken before the launches; coming back to this number shows that both detached tasks have
  // ended, which they do not report themselves.
  const std::size_t base = veltra::testing::live_task_count();
  spawn_role_definition_sync("g-two", "first", "First", RoleDefinitionOp::remove());
  spawn_role_definition_sync("g-two", "second", "Second", RoleDefinitionOp::remove());
  // Sequential writes would leave the second waiting three seconds.
  EXPECT_TRUE(
      veltra::testing::run_until([&] { return !stand_in().get_state("roles/g-two").contains("second"); },
                                 std::chrono::milliseconds(2000)));
  // The first request can reach the stand-in after the second's answer is
  // back: the two connections open side by side.
  ASSERT_TRUE(wait_for_attempts("/v1/groups/g-two/roles/first", 1));
  EXPECT_TRUE(stand_in().get_state("roles/g-two").contains("first")) << "its answer is a scripted one";
  ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() == base; }));
  EXPECT_EQ(attempts("/v1/groups/g-two/roles/first"), 1u) << "the slow answer is not retried";
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
}

}  // namespace
}  // namespace tavik::role_sync

namespace tavik::role_sync {
namespace {

// Puts one entry into each store and runs the wipe. A pending change that survived it would be
// laid over the roles fetched in the next account's session.
TEST(RoleSyncState, ASignOutForgetsPendingChangesAndEnsuredGroups) {
  record_pending_role_change({"g1", "tavikaccountid9", "Mod"}, true);
  roles_ensure_started().insert("g1");
  veltra::reset_all_global_signals();  // what the sign-out wipe runs
  EXPECT_TRUE(pending_role_changes().empty());
  EXPECT_TRUE(roles_ensure_started().empty());
}

}  // namespace
}  // namespace tavik::role_sync
