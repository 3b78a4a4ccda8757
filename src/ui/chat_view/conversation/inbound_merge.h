#pragma once
// Messages the realtime channel delivered for the open chat, merged into
// its list: own echoes settle their optimistic records, everything else
// becomes a new record. Pure: the caller stores the list and reports read.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

inline constexpr std::string_view kCensoredTextStart =
    "This message has violated policy and has been censored";

// What a merge knows of the list it leaves, which is in order. Kept beside
// that version of the list, it spares the next merge into it the look
// through the whole list while the new items' ids are above all of its ids.
struct ListFacts {
  std::optional<std::int64_t> max_server_id;  // none: no message has one
  std::uint32_t max_local_id = 0;
  // No two messages share a server id. A merge keeps it so: it gives a
  // record only an id the list does not hold.
  bool server_ids_unique = false;
  bool operator==(const ListFacts&) const = default;
};

struct InboundMergeOutcome {
  bool changed = false;
  std::uint32_t next_local_id = 1;
  // The greatest server id among new messages from others; none when no
  // such message was added.
  std::optional<std::int64_t> read_up_to;
  // The server ids the merge gave a record (added or settled), in item
  // order: none of them was in the list, so each is on one record now.
  std::vector<std::int64_t> applied_server_ids;
  // Of the list as the merge left it.
  ListFacts facts;
};

// Merges `items` (server id, sender id, text, optional nonce each) into
// `list` in order:
//   - an item whose server id the list holds already is skipped;
//   - an item by `own_account_id` settles the outgoing record without a
//     server id that has its nonce, else the earliest sent one with its
//     text (server id, delivered, both times the item's; a
//     "[pending-media:" text takes the item's text); unmatched, it is added
//     as a new outgoing record;
//   - any other item is added with the next local id (a taken one is
//     passed over), its "%H:%M" time, censored when its trimmed text starts
//     so.
// The list is then sorted. Item times are the server ids' snowflake times.
// `known`: the facts a merge left of this very list, if it is that one.
InboundMergeOutcome merge_inbound_items(std::vector<wire::ChatMessage>& list,
                                        const std::vector<const wire::ChatMessage*>& items,
                                        std::string_view own_account_id, std::uint32_t next_local_id,
                                        const std::optional<ListFacts>& known = std::nullopt);

}  // namespace tavik::chat_view
