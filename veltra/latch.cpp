/*
 * Sets the flag before waking the waiters, whose list is detached first.
 */
#include "veltra/latch.h"

#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

void Latch::set() {
  assert_main_thread("Latch::set");
  set_ = true;
  for (const Waker& w : std::exchange(waiters_, {})) w.wake();
}

}  // namespace veltra
