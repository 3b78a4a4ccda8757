#pragma once
// The chat view's group confirmations: withdrawing the agreement to the
// rules (only in a Welcome Lobby), disbanding the group once the fixed
// sentence is typed, and the member's own name in the group. A click on a
// backdrop or "Cancel" closes its dialog; a click on the card stays there.
// Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

inline constexpr std::string_view kDisbandSentence = "i confirm i want to permanently disband this group";
inline constexpr std::size_t kNicknameMax = 80;

// The typed text, without its surrounding white space, is the sentence
// ignoring the case of ASCII letters.
bool disband_sentence_matches(std::string_view typed);

// "Change name": the dialog opens on the member's current nickname in the
// group (empty without one).
void open_nickname_dialog(const ChatViewState& s, std::string_view group_id);
// The nickname input, cut to its first 80 characters.
void on_nickname_input(const ChatViewState& s, std::string_view text);
// Cancel or the backdrop of the disband dialog: the dialog shuts and the
// typed text goes.
void on_disband_cancel(const ChatViewState& s);

// The three dialogs for the chat view's slot, each empty while shut.
veltra::Element group_dialogs(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate);

}  // namespace tavik::chat_view
