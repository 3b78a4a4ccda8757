#pragma once
// One function that hands data kept in front of the store (the chat-local
// pending lists and recency index) to the store. Every flush round after
// hydration runs it first, and so does flush_now.

#include <functional>

namespace app_client_store {

// Replaces any earlier hook. Main thread only.
void set_flush_hook(std::function<void()> hook);

// Runs the hook, if any.
void run_flush_hook();

}  // namespace app_client_store
