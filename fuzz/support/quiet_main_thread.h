#pragma once
// What a fuzz target that runs application code starts with, once, in
// LLVMFuzzerInitialize: this thread as the main thread, logging installed but
// off (a fuzzing run would drown in it), and a virtual clock, so that nothing
// waits in real time. The clock lives as long as the process.

#include <stdlib.h>

#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::fuzz {

inline veltra::testing::VirtualClock& start_quiet_main_thread() {
  veltra::init_main_thread();
  setenv("SPDLOG_LEVEL", "off", 1);
  veltra::log::install_logging();
  return *new veltra::testing::VirtualClock();
}

}  // namespace tavik::fuzz
