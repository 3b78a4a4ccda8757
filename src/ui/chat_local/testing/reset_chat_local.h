#pragma once
// Test support: the chat-local caches as a fresh process has them.

namespace tavik::chat_local::testing {

// Forgets the pending lists and the loaded recency index. The flush hook
// belongs to the store (app_client_store::testing::reset_store).
void reset_chat_local();

}  // namespace tavik::chat_local::testing
