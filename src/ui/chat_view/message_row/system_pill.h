#pragma once
// The centred pill a system line of the Home feed is drawn as, and the jump
// to a restored message that its pill and the full row's header pill share.
// Main thread only.

#include <optional>
#include <string_view>

#include "src/ui/body_markers/display_text.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

// A click that writes the jump target {chat, its title, message id}; nothing
// without a target.
veltra::html::Attr jump_to_restored(const RowHandles& handles,
                                    const std::optional<body_markers::RestoredTarget>& target);

// The text after "[chat-audit]", trimmed, with a restored marker taken out;
// a notice with a target is a pill that jumps to the restored message.
veltra::Element system_pill(const MessageRowProps& p, std::string_view text);

}  // namespace tavik::chat_view::message_row
