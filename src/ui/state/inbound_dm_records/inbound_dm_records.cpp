#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"

#include <concepts>
#include <vector>

#include "client_store/deferred_writes.h"
#include "client_store/lent_list.h"
#include "client_store/typed_access.h"

namespace tavik::inbound_dm_records {

static_assert(!std::equality_comparable<InboundDmMessages>);

InboundDmMessages init_inbound_dm_messages_signal() {
  auto stored = app_client_store::get_value<InboundDmMessagesList>(kInboundDmMessagesKey);
  if (!stored) return {};
  InboundDmMessages list;
  list.reserve(stored->entries_size());
  for (wire::InboundDmMessage& entry : *stored->mutable_entries()) list.push_back(std::move(entry));
  return list;
}

void save_inbound_dm_messages(const InboundDmMessages& list) {
  // Lent, not copied: a save of the full list copies none of its entries.
  std::vector<const wire::InboundDmMessage*> entries;
  entries.reserve(list.size());
  for (const wire::InboundDmMessage& entry : list) entries.push_back(&entry);
  app_client_store::set_value_lending<InboundDmMessagesList>(kInboundDmMessagesKey, entries);
}

void defer_save_inbound_dm_messages() {
  app_client_store::defer_key_write(kInboundDmMessagesKey,
                                    [] { save_inbound_dm_messages(INBOUND_DM_MESSAGES.peek()); });
}

}  // namespace tavik::inbound_dm_records
