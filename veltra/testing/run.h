#pragma once
// Driving the main loop from tests.

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "veltra/spawn.h"
#include "veltra/task.h"

namespace veltra::testing {

// Runs queued work, posted work and blocking-pool completions until nothing is
// left to do now; queued work under a hold (executor.h) is waited for. Pending
// timers are not waited for.
void run_until_idle();

// Iterates the real main loop until `done` holds or `timeout` passes; returns done().
bool run_until(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs a task to completion with the loop (timers fire in real time unless a
// virtual clock is installed, which must then be advanced by the task's caller
// through other means; prefer run_until_idle + VirtualClock::advance there).
template <typename T>
T run_task(Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> out;
  TaskScope scope;
  scope.spawn([](Task<T> t, auto* out) -> Task<void> {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(t);
      out->emplace(true);
    } else {
      out->emplace(co_await std::move(t));
    }
  }(std::move(task), &out));
  run_until([&] { return out.has_value(); }, timeout);
  if (!out) throw std::runtime_error("run_task: the task did not finish in time");
  if constexpr (!std::is_void_v<T>) return std::move(*out);
}

}  // namespace veltra::testing
