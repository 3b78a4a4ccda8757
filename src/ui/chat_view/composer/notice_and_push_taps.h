#pragma once
// Two taps of the composer area: the push-notification switch and the
// account notice. Main thread only.

#include <string_view>

#include "src/ui/chat_view/posting_gate/posting_gate.h"

namespace tavik::chat_view {

// When the gate's block notice is the account's (a ban or a restriction),
// opens the account's notice in the shell's modal; anything else does
// nothing.
void open_account_notice(const PostingGate& gate, std::string_view chat_id);

}  // namespace tavik::chat_view
