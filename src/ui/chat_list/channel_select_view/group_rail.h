#pragma once
// The channel view's rail of the user's groups, and its menu. Main thread only.

#include <string>
#include <vector>

#include "src/ui/chat_list/channel_select_view/view_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::channel_select_view {

// The rail rows USER_GROUPS calls for, keeping the current rail order
// (groups not on the rail yet at the end, in stored order); none when the ids
// are the same in number and order.
std::optional<std::vector<RailRow>> rail_rows_after(const std::vector<RailRow>& current);

// Effect body: reads USER_GROUPS, replaces the rows when they differ.
void follow_user_groups(veltra::Signal<std::vector<RailRow>> rows);

// "Move Up" (-1) / "Move Down" (+1): the group swaps with its neighbour in
// the rail and, separately, in USER_GROUPS, which is saved either way.
void move_rail_group(veltra::Signal<std::vector<RailRow>> rows, const std::string& group_id, int delta);

struct RailInput {
  std::string current_group;
  ViewState state;
  veltra::Callback<> on_back;
  veltra::Callback<std::string, std::string> on_select_group;
};

veltra::Element group_rail(const RailInput& in);

// The rail menu of the group it is open for; empty while closed.
veltra::Element rail_menu(const ViewState& state, const std::string& current_group);

}  // namespace tavik::channel_select_view
