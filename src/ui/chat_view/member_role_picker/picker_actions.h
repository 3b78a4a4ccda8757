#pragma once
// What the "Member permissions" page changes: a member's custom roles, the
// group's custom roles and their names, a member's name colour and the
// group's owner. Each writes the local group state first and saves it, then
// starts the server write in the background; nothing waits for an answer.
// The page's handlers check the viewer's rights before they call these.
// Main thread only.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/state/group_members/role_state.h"

namespace tavik::chat_view::member_role_picker {

inline constexpr std::size_t kMaxGroupRoles = 100;
inline constexpr std::size_t kRoleNameChars = 40;
inline constexpr std::string_view kRoleLimitNote = "Limit: 100 roles per group.";
inline constexpr std::string_view kTransferSentence =
    "i confirm im no longer group owner and will pass him the privilge";

// The name colours a member may be given, white (the default) first.
inline constexpr std::array<std::string_view, 10> kNameColourPalette = {
    "#FFFFFF", "#5865F2", "#3BA55D", "#FAA61A", "#ED4245",
    "#EB459E", "#1ABC9C", "#E67E22", "#9B59B6", "#3498DB"};

// The member's role ids without "Agreed", sorted, no repeats.
std::vector<std::string> member_custom_roles(std::string_view group_id, std::string_view member);

// Grants the role when the member lacks it, else revokes it, and stores the
// list. Except for "Agreed", which stays on this device, the change is
// recorded as pending and its server write starts with the role's position
// and a new generation.
void toggle_member_role(std::string_view group_id, std::string_view member, const std::string& role);

// The smallest n >= 1 such that no role of the group is shown as "Role n".
int next_role_number(std::string_view group_id);

// Adds "Role n" to the group, stores it, pushes the configuration and
// starts its server creation. At the role limit nothing is made and the
// limit note is answered instead; else none.
std::optional<std::string> add_custom_role(std::string_view group_id);

// The rename field's content: its first 40 characters.
std::string cut_role_name(std::string_view text);
// Stores the role's new name, trimmed; a blank name or the role's own id
// removes the rename. Pushes the group's configuration.
void save_role_rename(std::string_view group_id, std::string_view role_id, std::string_view text);

// Sets the member's name colour and starts its server write; refused (the
// notice's text answered, nothing written) unless the group and colour are
// given, the member is an account and the viewer may set colours.
std::optional<std::string> set_member_name_colour(std::string_view group_id, std::string_view member,
                                                  std::string_view display_name, std::string_view colour);

// The typed sentence, trimmed, is the confirmation sentence ignoring ASCII case.
bool transfer_sentence_matches(std::string_view typed);

// Makes the member the group's owner on this device in place of the
// signed-in account, stores it and pushes the configuration. False, with
// nothing changed, when the member cannot be resolved to an account.
bool transfer_group_ownership(std::string_view group_id, std::string_view member);

// The group's custom roles, made to exist on the server once per group per
// run when the viewer owns the group or holds "Manage roles".
void ensure_roles_on_open(std::string_view group_id);

}  // namespace tavik::chat_view::member_role_picker
