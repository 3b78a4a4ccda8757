#pragma once
// MessageList: one MessageRow per shown message of the open chat, placed by
// its parent inside #chat-messages-scroll. It keeps no state: every render
// collapses repeated server ids (the first of each is kept; the Home feed and
// "self" keep all), takes the rows of the result its `window` holds, marks
// the first unread incoming message and each change of day, and keys each
// row so the page keeps a row's DOM while messages arrive above or below it.
// Above the rows, while older messages exist, sits the top line whose
// sentinel the chat view watches to move the window up or ask for older
// pages; below them, while the window stops short of the newest row, the
// bottom sentinel it watches to move the window down.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"
#include "src/ui/chat_view/chat_messages/row_window.h"
#include "src/ui/chat_view/message_row/row_handles.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_list {

struct MessageListProps {
  std::string chat_id;
  std::string chat_title;
  std::string group_id;
  veltra::Signal<ChatMessageList> messages;
  veltra::Signal<RowWindow> window;
  veltra::Signal<std::uint64_t> older_cursor;  // 0: nothing older to fetch
  // Incoming messages with a larger local id are unread.
  veltra::Signal<std::optional<std::uint32_t>> read_mark;
  bool hide_unread_divider = false;
  bool is_home_feed = false;
  bool is_group = false;
  bool can_post = false;
  message_row::RowHandles handles;
  message_row::RowActions row_actions;  // the chat view's answers to a row's controls
  bool operator==(const MessageListProps&) const = default;
};

veltra::Element MessageList(const MessageListProps& props);

// The list as its rows count it where server ids may repeat: the first
// message of each server id and every message without one, oldest first.
std::vector<const wire::ChatMessage*> collapse_repeats(const std::vector<wire::ChatMessage>& messages);

// "s" + server id, else "n" + nonce, else "src" + source chat + ":" + source
// id, else "c" + source chat + ":" + sent_at_ts + ":" + a 64-bit hash of the
// text in hex, else "id" + local id.
std::string row_key(const wire::ChatMessage& message);

// How many days ago a time label lies: 0 for "", "now", "just now" and
// anything naming seconds, minutes or hours; 1 for "yesterday…"; n (at
// least 1) for "n … day…"; 100 for anything else (a clock time, a date).
std::int64_t day_offset_of_label(std::string_view label);

// The day offset of a message: the local calendar days between its send time
// and `today` (a local day number, days_of) when it has one, else that of its
// label. At most kMaxDayOffset.
inline constexpr std::int64_t kMaxDayOffset = 1'000'000;
std::int64_t message_day_offset(const wire::ChatMessage& message, std::int64_t today);

// The local calendar day of an instant, as days since 1970-01-01; none when
// the system cannot place it.
std::optional<std::int64_t> local_day_of(std::int64_t unix_seconds);

// "Today", "Yesterday", else the local date `offset` days before `today` as
// "5 Mar 2025" (English month names whatever the locale).
std::string day_label(std::int64_t offset, std::int64_t today);

}  // namespace tavik::chat_view::message_list
