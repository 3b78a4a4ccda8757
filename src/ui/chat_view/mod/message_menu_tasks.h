#pragma once
// What the member dialogs that the message menu opens start: muting and
// removing a group member, and the audit line each leaves in the chat. The
// tasks run detached: they outlive the view, and touch its state only while
// it lives (else the chat's stored list). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/task.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

inline constexpr std::string_view kAuditMarker = "[chat-audit]";

// The durations of the mute dialog, in ms; none for the last (permanent).
std::optional<std::uint64_t> mute_duration_ms(std::uint8_t duration_index);

// Appends a local line to the chat: through the open view when it shows that
// chat (its next local id, stored at once), else to the stored list.
void append_chat_line(const ChatViewState& s, std::string_view chat_id, std::string_view line);

// Resolves the member, posts the mute (refused without a request while
// inspecting or for an empty id), appends the audit line and tells the user.
veltra::Task<void> mute_member_task(ChatViewState s, MemberTarget target, std::uint8_t duration_index);
// Resolves the member and removes them from the group; only once the service
// accepted: the audit line, the member's roles and powers dropped and saved,
// and the group's configuration pushed. Every failure is silent.
veltra::Task<void> kick_member_task(ChatViewState s, MemberTarget target);

}  // namespace tavik::chat_view
