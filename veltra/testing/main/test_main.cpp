// Test entry: the test thread is the main thread of the runtime.
#include <gtest/gtest.h>

#include "veltra/main_thread.h"

int main(int argc, char** argv) {
  veltra::init_main_thread();
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
