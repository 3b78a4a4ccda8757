#include "client_store/store_ready.h"

#include <vector>

#include "client_store/state_reset.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {
bool g_ready = false;
std::vector<veltra::Waker> g_waiters;
}  // namespace

bool store_ready() {
  veltra::assert_main_thread("app_client_store::store_ready");
  return g_ready;
}

void StoreReadyAwaiter::await_suspend(std::coroutine_handle<> h) { g_waiters.push_back(suspension_.arm(h)); }

void detail::raise_store_ready() {
  veltra::assert_main_thread("app_client_store::raise_store_ready");
  g_ready = true;
  auto waiters = std::move(g_waiters);
  g_waiters.clear();
  for (const auto& w : waiters) w.wake();
}

void detail::reset_store_ready() {
  g_ready = false;
  g_waiters.clear();
}

}  // namespace app_client_store
