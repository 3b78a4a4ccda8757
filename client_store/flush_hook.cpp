#include "client_store/flush_hook.h"

#include "client_store/state_reset.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {
std::function<void()>& hook_slot() {
  static auto* slot = new std::function<void()>;
  return *slot;
}
}  // namespace

void set_flush_hook(std::function<void()> hook) {
  veltra::assert_main_thread("app_client_store::set_flush_hook");
  hook_slot() = std::move(hook);
}

void run_flush_hook() {
  veltra::assert_main_thread("app_client_store::run_flush_hook");
  // A copy, so a hook that replaces itself does not destroy the running one.
  if (auto hook = hook_slot()) hook();
}

void detail::reset_flush_hook() { hook_slot() = nullptr; }

}  // namespace app_client_store
