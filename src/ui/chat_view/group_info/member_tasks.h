#pragma once
// The tasks a group's panel starts for its members: adding a friend to the
// group from the invite sheet, saving the own nickname in the group, and the
// member sync that adds on the service the members the local role records
// name. Tasks that a handler starts outlive the view and report to the user
// themselves. Main thread only.

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace tavik::chat_view::group_info
