#pragma once
// The chat view's group confirmations: withdrawing the agreement to the
// rules (only in a Welcome Lobby), disbanding the group once the fixed
// sentence is typed, and the member's own name in the group. A click on a
// backdrop or "Cancel" closes its dialog; a click on the card stays there.
// Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "src/ui/chat_view/group_info/group_info.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::group_info {

inline constexpr std::string_view kDisbandSentence = "i confirm i want to permanently disband this group";
inline constexpr std::size_t kNicknameMax = 80;

// The typed text, without its surrounding white space, is the sentence
// ignoring the case of ASCII letters.
bool disband_sentence_matches(std::string_view typed);

// The nickname input, cut to its first 80 characters.
void on_nickname_input(const GroupInfoState& s, std::string_view text);
// Cancel or the backdrop of the disband dialog: the dialog shuts and the
// typed text goes.
void on_disband_cancel(const GroupInfoState& s);

}  // namespace tavik::chat_view::group_info
