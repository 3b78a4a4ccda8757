#include "src/ui/task_wake/task_wake.h"

#include <utility>

#include "veltra/main_thread.h"

namespace tavik::task_wake {

TaskWake::TaskWake() : state_(std::make_shared<State>()) {}

void wake_task(const TaskWake& wake) {
  veltra::assert_main_thread("wake_task");
  wake.state_->woken = true;
  // Out of the slot before the wake, so the slot never holds a spent waker.
  veltra::Waker parked = std::exchange(wake.state_->parked, veltra::Waker());
  parked.wake();
}

bool WakeOrTimeoutAwaiter::await_ready() noexcept {
  // A wake that came while nobody waited is consumed here.
  return std::exchange(wake_.state_->woken, false);
}

void WakeOrTimeoutAwaiter::await_suspend(std::coroutine_handle<> h) {
  veltra::Waker waker = suspension_.arm(h);
  wake_.state_->parked = waker;  // a waiter parked before is dropped
  timer_ = veltra::start_timer(delay_, std::move(waker));
}

void WakeOrTimeoutAwaiter::await_resume() noexcept {
  veltra::cancel_timer(std::exchange(timer_, 0));
  // A wake set now ends this wait too: the timer may have fired just before
  // it, and the task resumes once for both.
  wake_.state_->woken = false;
}

}  // namespace tavik::task_wake
