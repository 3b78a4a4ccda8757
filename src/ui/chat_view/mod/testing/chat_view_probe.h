#pragma once
// Tests only: the chat view's real state over a probe that keeps the state of
// its last render for the test to read and write. `ChatViewProbe` renders the
// layout under the real posting gate; `ChatViewEffectsProbe` runs the view's
// effects and renders nothing, so a test sees only what the effects do.
// Fixtures reset `probed_state` as their test ends, so no test reads the
// state another left.

#include <optional>

#include "src/ui/chat_view/mod/chat_view_effects.h"
#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::testing {

inline std::optional<ChatViewState> probed_state;

inline veltra::Element ChatViewProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  probed_state = s;
  return chat_view_layout(
      p, s, derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group)));
}

inline veltra::Element ChatViewEffectsProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  use_chat_view_effects(p, s);
  probed_state = s;
  return veltra::empty();
}

}  // namespace tavik::chat_view::testing
