#pragma once
// co_await blocking(fn): runs fn on the worker pool (CPU or file work) and
// resumes the task on the main thread with fn's result, or rethrows what fn
// threw. If the task is destroyed first, the result is dropped.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "veltra/main_thread.h"
#include "veltra/waker.h"

namespace veltra {

namespace detail {
// Queues a job on the pool (thread-safe).
void submit_to_pool(std::function<void()> job);
}  // namespace detail

// Runs job on the pool with nothing awaiting it (thread-safe): work started
// early whose result a later blocking() call picks up.
inline void run_on_pool(std::function<void()> job) { detail::submit_to_pool(std::move(job)); }

template <typename F>
class BlockingAwaiter {
  using R = std::invoke_result_t<F&>;
  using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

  struct Shared {
    std::optional<Stored> value;
    std::exception_ptr error;
  };

 public:
  explicit BlockingAwaiter(F fn) : fn_(std::move(fn)) {}
  BlockingAwaiter(BlockingAwaiter&&) = delete;

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> h) {
    shared_ = std::make_shared<Shared>();
    Waker waker = suspension_.arm(h);
    detail::submit_to_pool([shared = shared_, fn = std::move(fn_), waker]() mutable {
      try {
        if constexpr (std::is_void_v<R>) {
          fn();
          shared->value.emplace();
        } else {
          shared->value.emplace(fn());
        }
      } catch (...) {
        shared->error = std::current_exception();
      }
      post_to_main([waker] { waker.wake(); });
    });
  }

  R await_resume() {
    if (shared_->error) std::rethrow_exception(shared_->error);
    if constexpr (!std::is_void_v<R>) return std::move(*shared_->value);
  }

 private:
  F fn_;
  std::shared_ptr<Shared> shared_;
  Suspension suspension_;
};

template <typename F>
BlockingAwaiter<std::decay_t<F>> blocking(F&& fn) {
  return BlockingAwaiter<std::decay_t<F>>(std::forward<F>(fn));
}

namespace testing {
// Jobs submitted to the pool whose completion has not yet reached the main thread.
std::size_t blocking_jobs_in_flight();
}  // namespace testing

}  // namespace veltra
