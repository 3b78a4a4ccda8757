#pragma once
// The list of a direct message re-keyed from its provisional id to its room:
// both stored lists joined, so neither what arrived under the room nor what
// was written before the room was known is lost. Pure.

#include <cstdint>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::history_sync {

struct RekeyedList {
  std::vector<wire::ChatMessage> messages;  // in list order
  std::uint32_t next_local_id = 1;          // above every local id of the list
};

// The room's list with the old list's records added that it does not hold
// (matched by client nonce, then by server id). An added record whose local
// id the room's list already uses gets a fresh one.
RekeyedList merge_rekeyed_lists(std::vector<wire::ChatMessage> room_list,
                                const std::vector<wire::ChatMessage>& old_list);

}  // namespace tavik::history_sync
