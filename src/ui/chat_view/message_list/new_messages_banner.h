#pragma once
// What the new-messages bar and the access notice (message_list.h) derive
// their text and look from. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_list {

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

// The access refusal's border: red for a deleted group, orange for the rest.
std::string_view access_notice_border(std::string_view code);

}  // namespace tavik::chat_view::message_list
