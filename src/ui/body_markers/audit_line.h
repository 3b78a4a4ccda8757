#pragma once
// Audit lines: local lines about an action taken in a chat (a forward, a pin,
// a member action), bodies that begin "[chat-audit]". One that also says
// " found " and " by " tells how the peer of a direct message was found.

#include <string_view>

namespace tavik::body_markers {

inline constexpr std::string_view kChatAuditMarker = "[chat-audit]";

inline bool starts_with_chat_audit(std::string_view text) { return text.starts_with(kChatAuditMarker); }

inline bool is_chat_audit_line(std::string_view text) {
  return starts_with_chat_audit(text) && text.find(" found ") != std::string_view::npos &&
         text.find(" by ") != std::string_view::npos;
}

}  // namespace tavik::body_markers
