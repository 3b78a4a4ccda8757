/*
 * Updates one message's censor record in place inside a single signal mutation, inserting the
 * record when the map has none.
 */
#include "src/ui/boot_modals/censor_record_mark.h"

#include <string>

#include "src/ui/chat_view/history_sync/message_reconcile.h"

namespace tavik::boot_modals {

void mark_censor_record_appeal_pending(std::string_view chat_id, std::int64_t message_id) {
  if (message_id < 1 || chat_id.empty()) return;
  history_sync::MESSAGE_CENSOR_RECORDS.with_mut([&](auto& records) {
    auto [entry, created] =
        records.try_emplace(history_sync::MessageCensorKey{std::string(chat_id), message_id});
    // An existing record keeps the censored flag it has.
    if (created) entry->second.censored = true;
    entry->second.status = "pending";
    entry->second.value.reset();
  });
}

}  // namespace tavik::boot_modals
