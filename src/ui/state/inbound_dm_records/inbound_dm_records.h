#pragma once
// The direct messages that reached the user, one entry per message, oldest
// first and at most 2,000: INBOUND_DM_MESSAGES over
// "app.chat.inbound_dm_messages". Part of the user state the server keeps.
// The inbound-DM step (dm_inbound) and the user-state pull append; the Home
// feed, the chat list and the catch-up read. Sign-out re-reads the (wiped)
// key. Main thread only.

#include <cstddef>
#include <string_view>
#include <vector>

#include "src/ui/state/inbound_dm_records/proto/inbound_dm_records.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::inbound_dm_records {

inline constexpr std::string_view kInboundDmMessagesKey = "app.chat.inbound_dm_messages";
inline constexpr std::size_t kMaxInboundDmMessages = 2'000;

// The list the signal holds. It cannot be compared, so the signal neither
// copies nor compares 2,000 records on a write: a writer changes it in place
// (with_mut), then saves it, and every write notifies.
class InboundDmMessages : public std::vector<wire::InboundDmMessage> {
 public:
  using std::vector<wire::InboundDmMessage>::vector;
  bool operator==(const InboundDmMessages&) const = delete;
};

// The stored list; absent or undecodable reads as empty.
InboundDmMessages init_inbound_dm_messages_signal();

inline veltra::GlobalSignal<InboundDmMessages> INBOUND_DM_MESSAGES{init_inbound_dm_messages_signal};

// Stores the whole list as InboundDmMessagesList under the key (an empty
// list as an empty value, not as a removal).
void save_inbound_dm_messages(const InboundDmMessages& list);

// Saves the signal's list as save_inbound_dm_messages does, but when the
// key's bytes are next needed (a read, a listing or the flush round,
// client_store/deferred_writes.h): an append to a full list would otherwise
// encode all 2,000 records. The key is marked for the flush and its
// subscribers woken now.
void defer_save_inbound_dm_messages();

}  // namespace tavik::inbound_dm_records
