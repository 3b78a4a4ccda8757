#include <coroutine>

#include "client_store/store_tasks.h"

namespace app_client_store {

namespace {
// Suspends for good; the owning scope destroys the task.
struct Forever {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};
}  // namespace

veltra::Task<void> store_watch_task() { co_await Forever{}; }

}  // namespace app_client_store
