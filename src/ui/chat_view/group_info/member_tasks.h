#pragma once
// The tasks a group's panel starts for its members: adding a friend to the
// group from the invite sheet, saving the own nickname in the group, the
// member sync that adds on the service the members the local role records
// name, and the mute and kick that the member dialogs confirm, with the
// audit line each leaves in the chat. Tasks that a handler starts outlive
// the view and report to the user themselves. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/group_info/member_target.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::group_info {

// The invite sheet's "Add": adds the friend to the group unless an add for
// that group and friend is running.
void on_invite_add_tap(std::string_view group_id, std::string_view account_id, std::string_view display_name);
// Whether an add for that group and friend is running.
bool invite_add_running(std::string_view group_id, std::string_view account_id);

// "Change name in this group": sends the signed-in member's new nickname
// and closes the dialog (`open` goes false).
void on_nickname_save(std::string_view group_id, std::string_view nickname, veltra::Signal<bool> open);

// The member keys MEMBER_ROLES holds for the group (after "{group}::").
std::vector<std::string> group_member_keys(const std::string& group_id);

// Fetches the friends, resolves the group's member keys to account ids,
// and adds each (sorted, once) to the group in turn. Nothing without keys
// or when the friends do not load.
veltra::Task<void> sync_group_members(std::string group_id);

// What starts an audit line: the rows show it as a notice, not a message.
inline constexpr std::string_view kAuditMarker = "[chat-audit]";

// The durations of the mute dialog, in ms; none for the last (permanent).
std::optional<std::uint64_t> mute_duration_ms(std::uint8_t duration_index);
// "1 day", "1 week", "1 month", "1 year", "permanently" for 0 to 4; the last
// for any larger index.
std::string_view mute_duration_label(std::uint8_t duration_index);

// Resolves the member, posts the mute (refused without a request while
// inspecting or for an empty id), appends the audit line and tells the user.
veltra::Task<void> mute_member_task(conversation::Conversation conversation, MemberTarget target,
                                    std::uint8_t duration_index);
// Resolves the member and removes them from the group; only once the service
// accepted: the audit line, the member's roles and powers dropped and saved,
// and the group's configuration pushed. Every failure is silent.
veltra::Task<void> kick_member_task(conversation::Conversation conversation, MemberTarget target);

}  // namespace tavik::chat_view::group_info
