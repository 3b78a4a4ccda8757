#pragma once
// What the audit line after a send in a direct message says about how the
// chat began, from the records that hold it: the start method recorded when
// the chat was opened, the room's DM genesis record, the stored session (the
// own e-mail) and the cached account record (the own username and phone).
// Main thread only.

#include <optional>
#include <string_view>

#include "src/ui/chat_messages_api/send_path_services.h"

namespace tavik::app {

// None unless the chat has both a start method and a DM genesis record.
std::optional<api::DmAuditFacts> dm_audit_facts_for(std::string_view chat_id);

}  // namespace tavik::app
