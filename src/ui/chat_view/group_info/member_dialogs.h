#pragma once
// The chat view's centred dialogs: the notice that a mention cannot be sent
// (while mention_blocked holds a text), and the confirmations that mute a
// group member for a chosen time or remove them (while mute_target or
// kick_target is set). A click on the backdrop closes a dialog; a click on
// its card does not. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/group_info/group_info.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::group_info {

// The pill labels of the mute durations, in display order.
inline constexpr std::string_view kMutePillLabels[] = {"1 day", "1 week", "1 month", "1 year", "Permanent"};

// The mute dialog's confirm label: "Mute for {pill}", or "Mute permanently".
std::string mute_confirm_label(std::uint8_t duration_index);
// The sentence's three pieces, the middle one shown bold.
struct MuteSentence {
  std::string before;
  std::string duration;
  std::string after;
  bool operator==(const MuteSentence&) const = default;
};
MuteSentence mute_sentence(std::string_view member, std::uint8_t duration_index);

// Closes the mute dialog and starts the mute for the chosen duration, its
// audit line going to `c.conversation`; the kick dialog's confirm likewise.
// Both tasks outlive the view.
void on_mute_confirm(const GroupInfoChat& c, const GroupInfoState& s);
void on_kick_confirm(const GroupInfoChat& c, const GroupInfoState& s);

}  // namespace tavik::chat_view::group_info
