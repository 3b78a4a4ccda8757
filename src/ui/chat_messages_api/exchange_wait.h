#pragma once
// The main thread's side of one HTTP exchange and the wait for it: the
// worker thread never touches an Exchange; it posts what happened back to
// the main thread, which fills it in and wakes the waiting task.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <optional>

#include "src/ui/chat_messages_api/http_client.h"
#include "veltra/time.h"
#include "veltra/waker.h"

namespace tavik::api::exchange_wait {

// One exchange as its sending task sees it.
struct Exchange {
  std::optional<HttpOutcome> outcome;
  bool connected = false;
  // Streamed exchanges: body bytes the sink has taken, counted on the
  // worker; `progressed` marks a count the task has not seen yet.
  std::atomic<std::uint64_t> received{0};
  std::atomic<bool> progress_posted{false};
  bool progressed = false;
  veltra::Waker waker;
};

// Suspends the sending task until the exchange completes or `delay` passes.
class ExchangeWait {
 public:
  ExchangeWait(Exchange& exchange, std::optional<std::int64_t> delay_ms)
      : exchange_(exchange), delay_(delay_ms) {}
  ExchangeWait(ExchangeWait&&) = delete;
  ~ExchangeWait() { veltra::cancel_timer(timer_); }
  bool await_ready() const noexcept { return exchange_.outcome.has_value() || exchange_.progressed; }
  void await_suspend(std::coroutine_handle<> h) {
    exchange_.waker = suspension_.arm(h);
    if (delay_) timer_ = veltra::start_timer(veltra::Millis(*delay_), exchange_.waker);
  }
  void await_resume() noexcept {}

 private:
  Exchange& exchange_;
  std::optional<std::int64_t> delay_;
  veltra::TimerId timer_ = 0;
  veltra::Suspension suspension_;
};

}  // namespace tavik::api::exchange_wait
