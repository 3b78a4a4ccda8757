/*
 * Feeds a fixed run of successes and failures through observe_send_result and checks after each
 * step how often the recovery hook has run.
 */
#include "src/ui/chat_messages_api/send_result.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavik::api {
namespace {

HttpOutcome answer(std::uint16_t status) { return HttpResponse{status, {}, ""}; }
HttpOutcome lost() {
  return std::unexpected(TransportError{TransportError::Kind::Other, "connection reset"});
}

TEST(SendResult, RecoveryHookRunsOnceOnTheFirstSuccessAfterAFailure) {
  // The mark and the hook outlive a test, so both start cleared.
  testing::reset_send_result();
  int runs = 0;
  set_send_recovery_hook([&] { ++runs; });
  struct Step {
    HttpOutcome outcome;
    int runs_after;
  };
  std::vector<Step> steps;
  steps.push_back({answer(200), 0});  // no failure before: nothing to recover
  steps.push_back({answer(204), 0});
  steps.push_back({lost(), 0});
  steps.push_back({answer(200), 1});
  steps.push_back({answer(200), 1});
  steps.push_back({answer(500), 1});
  steps.push_back({answer(404), 1});
  // Two failures in a row leave one mark, so this success adds a single run: 1 becomes 2.
  steps.push_back({answer(299), 2});
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const bool was_success = steps[i].outcome.has_value();
    HttpOutcome back = observe_send_result(std::move(steps[i].outcome));
    EXPECT_EQ(back.has_value(), was_success) << "step " << i;
    EXPECT_EQ(runs, steps[i].runs_after) << "step " << i;
  }
  // The hook holds `runs` by reference and must be gone before that local is.
  testing::reset_send_result();
}

}  // namespace
}  // namespace tavik::api
