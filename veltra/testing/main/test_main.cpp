// Test entry: the test thread is the main thread of the runtime.
#include <gtest/gtest.h>

#include "veltra/main_thread.h"
#include "veltra/spawn.h"

int main(int argc, char** argv) {
  veltra::init_main_thread();
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int failed = RUN_ALL_TESTS();
  // As the program does when it closes: a task some test left waiting (a
  // page script nobody will answer) ends here, while everything it holds is
  // still alive, rather than outliving main.
  veltra::end_all_tasks();
  return failed;
}
