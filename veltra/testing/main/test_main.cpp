// Test entry: the test thread is the main thread of the runtime.
#include <gtest/gtest.h>

#include "veltra/main_thread.h"
#include "veltra/spawn.h"

namespace {

// A task a test started and left waiting (for a page that is gone, an answer
// nobody will give, a timer) ends with the test, as it would when the program
// closes: left alive, it could wake in a later test and act under that test's
// account, against its stand-in. Tasks a suite started before its tests stay.
class EndTheTestsTasks : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { first_ = veltra::testing::next_task_id(); }
  void OnTestEnd(const ::testing::TestInfo&) override { veltra::testing::end_tasks_since(first_); }
  veltra::TaskId first_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  veltra::init_main_thread();
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndTheTestsTasks);
  const int failed = RUN_ALL_TESTS();
  // As the program does when it closes: a task some test left waiting (a
  // page script nobody will answer) ends here, while everything it holds is
  // still alive, rather than outliving main.
  veltra::end_all_tasks();
  return failed;
}
