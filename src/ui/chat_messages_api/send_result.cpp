#include "src/ui/chat_messages_api/send_result.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::api {

namespace {

// Per thread: every request runs on the main thread's tasks, so in practice
// there is one mark.
thread_local bool g_last_request_failed = false;

std::function<void()>& recovery_hook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

HttpOutcome observe_send_result(HttpOutcome outcome) {
  if (!outcome || !outcome->is_success()) {
    g_last_request_failed = true;
  } else if (std::exchange(g_last_request_failed, false) && recovery_hook()) {
    recovery_hook()();
  }
  return outcome;
}

void set_send_recovery_hook(std::function<void()> hook) { recovery_hook() = std::move(hook); }

VELTRA_REGISTER_HOOK(send_recovery_hook, recovery_hook());

void on_connection_restored() {
  if (recovery_hook()) recovery_hook()();
}

namespace testing {

void reset_send_result() {
  g_last_request_failed = false;
  recovery_hook() = nullptr;
}

}  // namespace testing

}  // namespace tavik::api
