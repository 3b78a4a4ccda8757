#include "veltra/notify.h"

#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

void Notify::notify() {
  assert_main_thread("Notify::notify");
  // The woken wait takes its wake when it resumes, so a second wake before
  // then is kept (or, at the limit, counts with the first).
  if (kept_ < max_kept_) ++kept_;
  std::exchange(parked_, Waker()).wake();
}

bool Notify::Wait::await_ready() noexcept {
  if (notify_->kept_ == 0) return false;
  --notify_->kept_;
  return true;
}

void Notify::Wait::await_suspend(std::coroutine_handle<> h) {
  suspended_ = true;
  Waker waker = suspension_.arm(h);
  notify_->parked_ = waker;
  if (delay_) timer_ = start_timer(*delay_, std::move(waker));
}

void Notify::Wait::await_resume() noexcept {
  cancel_timer(std::exchange(timer_, 0));
  if (!suspended_) return;
  // The wake that resumed us, or one that came after the timer fired.
  if (notify_->kept_ > 0) --notify_->kept_;
  notify_->parked_ = Waker();
}

}  // namespace veltra
