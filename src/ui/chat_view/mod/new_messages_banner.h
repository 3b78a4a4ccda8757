#pragma once
// The bar that says how many messages from others arrived after the last one
// the user had seen, and the box at the top of the message list that repeats
// why the service refused the chat's history. Both are derived on every
// render from the state they read. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The records counted as new: not the user's own, with a local id above the
// mark and, when the record that held the mark as the chat opened is known,
// sorting after it (rows of an older history page merged later take fresh
// local ids, yet stay old). None without a mark.
std::vector<const wire::ChatMessage*> new_messages_after(const std::vector<wire::ChatMessage>& messages,
                                                         std::optional<std::uint32_t> mark,
                                                         const std::optional<wire::ChatMessage>& boundary);

// "{n} new messages since {time}" (the plural for every n), "{n} new
// messages" when the first new message has no time. The time is local (the
// device offset): "3:05 PM" today, "Mar 4, 3:05 PM" earlier this year,
// "Mar 4 2025, 3:05 PM" before that. Seconds since the epoch.
std::string new_messages_text(std::size_t count, std::int64_t first_sent_at, std::int64_t now_seconds);

// The banner, or nothing (none new, dismissed, "home" or "self").
veltra::Element new_messages_banner(const ChatViewState& s, const PostingGate& gate);

// The access refusal's border: red for a deleted group, orange for the rest.
std::string_view access_notice_border(std::string_view code);

// The refusal recorded for the chat, or nothing.
veltra::Element access_notice(std::string_view chat_id);

}  // namespace tavik::chat_view
