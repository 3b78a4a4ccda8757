#pragma once
// A group's info in the chat view, as the frame sees it: the area's state
// and what it needs of the open chat (group_info_state.h), the elements the
// frame places in its slots, and the two ways into the area from the rest of
// the view. Every element reads its state on each render and is empty while
// its part is shut. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/group_info/group_info_state.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::group_info {

// The Group Info tab's content (the group's profile and its settings
// block); `members` is the count the settings block shows.
veltra::Element group_info_card(const GroupInfoChat& c, const GroupInfoState& s, std::uint32_t members);

// The rules card for the scroll area's slot: only in a group's Welcome
// Lobby (`in_lobby`).
veltra::Element group_rules_card(const GroupInfoState& s, std::string_view group_id, bool in_lobby);

// The group's confirmations (un-agree, only in a Welcome Lobby; disband;
// the member's own name in the group), each empty while shut.
veltra::Element group_dialogs(const GroupInfoChat& c, const GroupInfoState& s, bool in_lobby);

// The member mute and kick confirmations, and the notice that a mention
// cannot be sent, shown while `mention_blocked` holds a text.
veltra::Element member_dialogs(const GroupInfoChat& c, const GroupInfoState& s,
                               const veltra::Signal<std::optional<std::string>>& mention_blocked);

// The invite sheet, shown while the state's invite group is set.
veltra::Element invite_sheet(const GroupInfoChat& c, const GroupInfoState& s);

// "Invite people": opens the invite sheet on `group_id`.
void on_invite_open(const GroupInfoState& s, std::string_view group_id);

// "Change name": the dialog opens on the member's current nickname in the
// group (empty without one).
void open_nickname_dialog(const GroupInfoState& s, std::string_view group_id);

}  // namespace tavik::chat_view::group_info
