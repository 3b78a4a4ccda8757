#pragma once
// The bar that says how many messages from others arrived after the last one
// the user had seen, and the box at the top of the message list that repeats
// why the service refused the chat's history. Both are derived on every
// render from the signals they read, so the view that places them
// re-renders as those change. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"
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

// What the banner reads: the open list, the last-seen mark and the record
// that held it as the chat opened, and whether the user closed the banner
// (its close sets `dismissed`). `home_or_self`: the Home feed or the own
// notes, which never show it.
struct NewMessagesBannerProps {
  veltra::Signal<ChatMessageList> messages;
  veltra::Signal<std::optional<std::uint32_t>> mark;
  veltra::Signal<std::optional<wire::ChatMessage>> boundary;
  veltra::Signal<bool> dismissed;
  bool home_or_self = false;
};

// The banner, or nothing (none new, dismissed, "home" or "self").
veltra::Element new_messages_banner(const NewMessagesBannerProps& props);

// The access refusal's border: red for a deleted group, orange for the rest.
std::string_view access_notice_border(std::string_view code);

// The refusal recorded for the chat, or nothing.
veltra::Element access_notice(std::string_view chat_id);

}  // namespace tavik::chat_view::message_list
