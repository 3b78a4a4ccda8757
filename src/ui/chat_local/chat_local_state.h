#pragma once
// Internal: what the chat-local caches keep in front of the client store.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client_store/string_hash.h"
#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/notify.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local::detail {

using PendingLists = app_client_store::StringMap<SharedMessages>;

struct ChatLocalState {
  // The newest list of each chat not yet handed to the store.
  PendingLists pending;
  // The stamp of each chat's last save; only those of chats in `pending` count.
  app_client_store::StringMap<std::uint64_t> pending_stamps;
  std::uint64_t last_stamp = 0;
  // Stored lists kept as loaded instead of saved: the next flush writes each
  // again with a new expiry, unless a pending list of its chat replaces it.
  app_client_store::StringMap<SharedMessages> kept_lists;
  // Chat id to last activity in Unix seconds; loaded from the store on first use.
  std::optional<store::I64MapValue> recency;
  // The index gained, raised or lost an entry since it was last stored.
  bool recency_changed = false;
};

ChatLocalState& chat_local_state();

// Woken by every list saved to `pending`; the flush loop waits on it.
// Process-wide, as the loop is: a wake kept across a sign-out only costs an
// empty round.
veltra::Notify& chat_list_saves();

// A list was saved to `pending`: wakes the flush loop and asks the store for
// a round, whose hook hands it over.
void note_chat_list_saved();
// The recency index changed: asks the store for a round.
void note_recency_changed();

// Writes a list kept in `kept_lists` as a flush of it saved would: when the
// store still holds it as decoded, its bytes with only the expiry renewed.
void write_kept_list(std::string_view chat_id, SharedMessages kept);

// A list a write just stored (expiring at `expires_at_ms`), kept as the
// chat's decoded list when the store holds it, so that the next read (the
// chat list's first build reads every chat's) lends it without decoding
// the bytes again. Left to that read when it would prune or refresh it.
void adopt_written_list(std::string_view chat_id, std::vector<wire::ChatMessage> messages,
                        std::int64_t expires_at_ms);

}  // namespace tavik::chat_local::detail
