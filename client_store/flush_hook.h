#pragma once
// One function that hands data kept in front of the store (the chat-local
// pending lists) to the store. flush_now runs it before the final flush.

#include <functional>

namespace app_client_store {

// Replaces any earlier hook. Main thread only.
void set_flush_hook(std::function<void()> hook);

// Runs the hook, if any.
void run_flush_hook();

}  // namespace app_client_store
