#pragma once
// The "[chat-audit]" line sent after a successful send in a direct message:
// who found whom, and how. Pure text.

#include <optional>
#include <string>

#include "src/ui/chat_messages_api/send_path_services.h"

namespace tavik::api {

inline constexpr std::string_view kChatAuditMarker = "[chat-audit]";

// "[chat-audit] {finder} found {found} by {method}"; none when the peer's
// side of the method is unknown.
std::optional<std::string> chat_audit_line(const DmAuditFacts& facts);

}  // namespace tavik::api
