/*
 * Chooses between the read-only inspection view and the normal chat body, and runs the body's
 * render. The body sets up state first, then the effects that use it, then works out who may post
 * and passes that to the layout. The inspection view receives only the chat's identity and the
 * back handler.
 */
#include "src/ui/chat_view/mod/chat_view.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_list/group_channels_sync/refresh_group_channels.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/le_inspect_view/le_inspect_chat_view.h"
#include "src/ui/chat_view/mod/chat_view_effects.h"
#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/row_answers.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

namespace {

// The hooks here run on every render and in the same order, so an early return must not be put
// between them.
veltra::Element ChatViewBody(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  use_chat_view_effects(p, s);
  use_row_answers(p, s);
  // The channel list of a group whose permissions are pending is asked for
  // again from here, never from the render.
  veltra::use_effect([chat_id = p.chat_id, title = p.title, group_id = p.group_id, is_group = p.is_group] {
    // The gate is worked out again inside the effect from copied values, because the effect can
    // run when the props reference is no longer valid.
    const PostingGate gate =
        derive_posting_gate(read_posting_gate_inputs(chat_id, title, group_id, is_group));
    // Set only when a group's channels need asking for, so an unknown membership asks for nothing.
    if (gate.refresh_group) group_channels_sync::refresh_group_channels(*gate.refresh_group, false);
  });

  // Roles and channel access decide who may post: a change re-renders the open chat.
  (void)group_members::MEMBER_ROLES.read();
  (void)groups_api::CHANNEL_ACCESS.read();
  // This second gate only feeds the layout; its refresh request is left to the effect above.
  const PostingGate gate =
      derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group));

  // The composer follows the chat key signal rather than the chat id in the props, since the two
  // can differ once a direct message is moved to its room.
  use_composer_effects(s.conversation.chat_key);
  return chat_view_layout(p, s, gate);
}

}  // namespace

veltra::Element ChatView(const ChatViewProps& p) {
  // "home" and "self" keep the normal body even while an inspection is active.
  if (le_mode::is_le_inspecting() && p.chat_id != "home" && p.chat_id != "self") {
    le_inspect_view::LeInspectChatViewProps inspect;
    inspect.chat_id = p.chat_id;
    inspect.title = p.title;
    if (!p.group_id.empty()) inspect.group_id = p.group_id;
    inspect.on_back = p.callbacks.on_back;
    return veltra::component(le_inspect_view::LeInspectChatView, std::move(inspect));
  }
  return veltra::component(ChatViewBody, p);
}

}  // namespace tavik::chat_view
