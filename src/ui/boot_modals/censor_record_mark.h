#pragma once
// After an accepted censor appeal, the message's censor record says so.
// Main thread only.

#include <cstdint>
#include <string_view>

namespace tavik::boot_modals {

// Nothing for an id below 1 or an empty chat id. Otherwise the record of
// (chat_id, message_id) in MESSAGE_CENSOR_RECORDS gets "pending" as its
// appeal status and no value, keeping its replacement text; a missing record
// is first made censored with empty texts.
void mark_censor_record_appeal_pending(std::string_view chat_id, std::int64_t message_id);

}  // namespace tavik::boot_modals
