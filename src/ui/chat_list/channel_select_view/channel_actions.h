#pragma once
// What the channel view's controls do to a group's channels: edit mode,
// renames, adding, deleting a channel or the category. Local first: the
// layout and stores change at once, the service hears in background tasks.
// A rename goes to the service first. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/channel_select_view/view_state.h"

namespace tavik::channel_select_view {

inline constexpr std::size_t kRenameMaxChars = 40;

// The text cut to its first 40 characters (not bytes).
std::string cut_rename_text(std::string_view text);
// Trimmed, then cut; empty commits nothing.
std::string committed_name(std::string_view text);
// "confirm", trimmed, ASCII case ignored.
bool confirms_delete(std::string_view typed);
// "new channel", else "new channel N" for the smallest N from 2 that no
// taken name equals (ASCII case ignored).
std::string new_channel_name(const std::vector<std::string>& taken);

// The manage power of the signed-in member ("Manage channels"; owners hold it).
bool may_manage_channels(std::string_view group_id);

// The edit switch: leaving saves the layout and sends changed positions;
// entering needs the power and passes the edit_channel gate.
void toggle_edit_mode(const ViewState& state, const std::string& group_id);

// Commits the rename field of `kind` and `key` (the state must match), then
// clears the rename state.
void commit_rename(const ViewState& state, std::string_view kind, std::string_view key);

// A category's "+": needs "Manage channels" (else a toast) and passes the
// edit_channel gate, then adds.
void confirm_add_channel(const ViewState& state, const std::string& group_id, const std::string& category,
                         const std::vector<std::string>& listed);
// The add itself: the first free "new channel" name of the category, its
// pending mark, the layout entry (stored), the toast, then the service
// create in the background.
void add_channel_confirmed(const ViewState& state, const std::string& group_id, const std::string& category,
                           const std::vector<std::string>& listed);

// The delete dialogs' "Delete", behind the delete_channel gate.
void delete_channel_confirmed(const ViewState& state, const std::string& group_id);
void delete_category_confirmed(const ViewState& state, const std::string& group_id);

}  // namespace tavik::channel_select_view
