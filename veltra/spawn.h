#pragma once
// Starting tasks. A TaskScope owns the tasks spawned into it and destroys the
// unfinished ones when it is destroyed (a component's scope, a service, a
// test). A detached task owns itself and lives until it finishes.
//
// A coroutine lambda keeps its captures in the closure object, not in its
// frame: pass the lambda itself (spawn([x] -> Task<void> {...})) and the task
// keeps the closure alive; spawn(lambda()) with captures would dangle.
//
// A spawned task starts at the next turn of the main loop, never inside the
// call that spawned it. An exception that escapes a spawned task is logged
// and ends that task only.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "veltra/task.h"

namespace veltra {

namespace detail {
struct RootTask;
struct ScopeAccess;
}  // namespace detail

using TaskId = std::uint64_t;

namespace detail {
template <typename F>
Task<void> own_closure(F fn) {
  co_await fn();  // `fn` lives in this frame for as long as the task runs
}
}  // namespace detail

class TaskScope {
 public:
  TaskScope() = default;
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;
  ~TaskScope();

  TaskId spawn(Task<void> task);
  template <typename F>
  requires std::same_as<std::invoke_result_t<F&>, Task<void>> TaskId spawn(F&& fn) {
    return spawn(detail::own_closure(std::forward<F>(fn)));
  }
  // Destroys the task now (or, when it is the task running this very call,
  // as soon as it suspends). Unknown or finished ids are ignored.
  void cancel(TaskId id);
  void cancel_all();
  std::size_t live_count() const { return tasks_.size(); }

  // The scope that a free spawn() call uses, set by whoever runs code on a
  // scope's behalf (the component runtime during render and effects).
  static TaskScope* current();
  class Enter {
   public:
    explicit Enter(TaskScope& s);
    // Enters the scope that `slot` holds, made there by the first current()
    // call that needs it: code that spawns nothing (most component bodies)
    // makes no scope. `slot` must outlive the guard.
    explicit Enter(std::shared_ptr<TaskScope>& slot);
    ~Enter();
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;

   private:
    TaskScope* prev_;
    std::shared_ptr<TaskScope>* prev_slot_;
  };

 private:
  friend struct detail::ScopeAccess;
  std::unordered_map<TaskId, detail::RootTask*> tasks_;
};

// Spawns into TaskScope::current(); stops the program when there is none.
TaskId spawn(Task<void> task);
void spawn_detached(Task<void> task);

template <typename F>
requires std::same_as<std::invoke_result_t<F&>, Task<void>> TaskId spawn(F&& fn) {
  return spawn(detail::own_closure(std::forward<F>(fn)));
}

template <typename F>
requires std::same_as<std::invoke_result_t<F&>, Task<void>>
void spawn_detached(F&& fn) { spawn_detached(detail::own_closure(std::forward<F>(fn))); }

// Destroys every task still alive, scoped or detached, as a cancel does:
// what each awaits is abandoned (an HTTP exchange is cancelled, a blocking
// job's result dropped) and none of them runs again. The host calls it once
// its loop has ended, before the store's last flush and before anything the
// tasks could touch is torn down. Main thread; called from inside a task,
// that task ends as soon as it suspends.
void end_all_tasks();

namespace testing {
// Number of spawned tasks (scoped or detached) not yet finished or destroyed.
std::size_t live_task_count();
// The id the next spawned task gets; ids only grow.
TaskId next_task_id();
// Ends, as end_all_tasks does, every task whose id is `first` or above: what
// one test started and left behind, so that none of it runs in the next.
void end_tasks_since(TaskId first);
}  // namespace testing

}  // namespace veltra
