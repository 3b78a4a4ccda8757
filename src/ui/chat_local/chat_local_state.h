#pragma once
// Internal: what the chat-local caches keep in front of the client store.
// Main thread only.

#include <optional>
#include <vector>

#include "client_store/string_hash.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local::detail {

using PendingLists = app_client_store::StringMap<std::vector<wire::ChatMessage>>;

struct ChatLocalState {
  // The newest list of each chat not yet handed to the store.
  PendingLists pending;
  // Chat id to last activity in Unix seconds; loaded from the store on first use.
  std::optional<store::I64MapValue> recency;
  // The index gained, raised or lost an entry since it was last stored.
  bool recency_changed = false;
};

ChatLocalState& chat_local_state();

}  // namespace tavik::chat_local::detail
