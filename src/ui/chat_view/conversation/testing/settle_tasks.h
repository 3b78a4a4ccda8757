#pragma once
// Waiting out the tasks a test of the open chat started, for the tests of
// the conversation, the composer and the chat view.

#include <chrono>
#include <cstddef>

#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::testing {

// Runs the loop until no more tasks live than `baseline` (the count taken
// before the test started its own), then settles the page. The requests'
// time-outs run on the virtual clock, so it moves only a little (300 ms a
// round, under the 5 s connect time-out in all), enough for a deferred
// refresh bump. False when a task is still running.
inline bool settle_tasks_to(veltra::testing::TestDom& dom, std::size_t baseline) {
  const auto done = [baseline] { return veltra::testing::live_task_count() <= baseline; };
  for (int round = 0; round < 10 && !done(); ++round) {
    veltra::testing::run_until([baseline] { return veltra::testing::live_task_count() <= baseline + 1; },
                               std::chrono::seconds(20));
    dom.advance(300);
    veltra::testing::run_until(done, std::chrono::milliseconds(200));
  }
  const bool settled = done();
  dom.settle();
  return settled;
}

}  // namespace tavik::chat_view::testing
