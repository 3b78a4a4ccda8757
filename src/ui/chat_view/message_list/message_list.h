#pragma once
// MessageList: one row per shown message of the open chat, placed by its
// parent inside #chat-messages-scroll. It keeps no state: every render
// takes the newest `visible_count` messages of the list, with repeated server
// ids collapsed (looking at the older messages only for the ids it shows),
// and keys each row so the page keeps a row's DOM while
// messages arrive above or below it. What stands here so far: each row shows
// its text and time; the full row comes with the message rows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"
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
  veltra::Signal<std::uint32_t> visible_count;
  veltra::Signal<std::uint64_t> older_cursor;  // 0: nothing older to fetch
  veltra::Signal<std::optional<std::uint32_t>> read_mark;
  bool hide_unread_divider = false;
  bool is_home_feed = false;
  bool is_group = false;
  bool can_post = false;
  // In the home feed, a click on a line that names its chat (source_chat_id)
  // opens that chat.
  veltra::Callback<std::string> on_open_source_chat;
  bool operator==(const MessageListProps&) const = default;
};

veltra::Element MessageList(const MessageListProps& props);

// The newest `count` messages of the list once every later message of an
// already seen server id is dropped (all are kept for the home feed and
// "self", and when `keep_all`: no server id repeats), oldest first, and
// whether kept messages are left before them.
struct NewestKept {
  std::vector<const wire::ChatMessage*> messages;
  bool older_kept = false;
};
NewestKept newest_kept(const std::vector<wire::ChatMessage>& messages, bool keep_all, std::size_t count);

// "s" + server id, else "n" + nonce, else "src" + source chat + ":" + source
// id, else "c" + source chat + ":" + sent_at_ts + ":" + text, else "id" +
// local id.
std::string row_key(const wire::ChatMessage& message);

}  // namespace tavik::chat_view::message_list
