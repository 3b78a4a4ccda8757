#pragma once
// What the message menu's entries start once their checks passed: saving a
// message, deleting one for everybody, muting and removing a group member.
// The tasks run detached: they outlive the view, and touch its state only
// while it lives (else the chat's stored list). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/task.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

inline constexpr std::string_view kDeletedText = "This message has been deleted";
inline constexpr std::string_view kPermanentMessageText =
    "This message can't be deleted \u2014 1-on-1 DMs, self-notes, and system messages are permanent.";
inline constexpr std::string_view kAuditMarker = "[chat-audit]";

// The durations of the mute dialog, in ms; none for the last (permanent).
std::optional<std::uint64_t> mute_duration_ms(std::uint8_t duration_index);

// POST /v1/me/saved, then the saved list is fetched again (a failed reload
// keeps it). Nothing is sent signed out; no refusal is shown.
veltra::Task<void> save_message_task(std::string channel_key, std::int64_t message_id);
// DELETE /v1/me/saved/{id}, then the same reload.
veltra::Task<void> unsave_message_task(std::int64_t message_id);

// The open view's message with this local key (none: nothing happens) reads
// "This message has been deleted" with no reactions and no reply; the list
// is stored unless the chat is "home" or "self". A message with a server id
// outside those two is then deleted for everybody in a detached task; when
// the service refuses it (403), the saved copy comes back and the user is
// told. The menu closes.
void delete_message_locally(const ChatViewState& s, std::string chat_id, std::uint32_t local_key);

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
