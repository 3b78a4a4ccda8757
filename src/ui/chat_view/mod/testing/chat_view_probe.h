#pragma once
// Tests only: the chat view's layout over its real state and gate, with the
// state of the last render kept for the test to read and write.

#include <optional>

#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/posting_gate.h"

namespace tavik::chat_view::testing {

inline std::optional<ChatViewState> probed_state;

inline veltra::Element ChatViewProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  probed_state = s;
  return chat_view_layout(
      p, s, derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group)));
}

}  // namespace tavik::chat_view::testing
