#pragma once
// The incoming messages of a chat as items for notifications and the Home
// feed, newest first. An item borrows its reactions, sender id and, unless it
// shows a label made for it, its text from its message: it is valid while the
// message list it came from lives and is not changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

struct IncomingMessageItem {
  std::uint32_t local_id = 0;
  bool has_send_time = false;  // the send time is above 0
  std::int64_t send_time = 0;  // Unix seconds
  std::optional<std::int64_t> server_message_id;
  // Never null: an item that did not come from a message points at an empty
  // list.
  const google::protobuf::RepeatedPtrField<wire::ChatMessageReaction>* reactions =
      &wire::ChatMessage::default_instance().reactions();
  // The text shown: a view of the message's text or of `made_text`.
  std::string_view display_text;
  // The message's own text, markers and all: a view of it.
  std::string_view body;
  // A label made for the item (a marker's); kept apart so that the view of
  // it survives moves of the item.
  std::unique_ptr<const std::string> made_text;
  std::optional<std::string_view> sender_id;
  bool censored = false;
};

// Makes the item show body_markers::message_body_label(body): a view of
// `body`, which must outlive the item, or a label of the item's own.
void show_body_label(IncomingMessageItem& item, std::string_view body);

// One item per message, newest first, that is incoming, has text, is no
// audit line and was sent after the cut-off (Unix ms), unless all are asked
// for or its send time is unknown. The messages are oldest first. A censored
// message shows its text as it is; one with a picture or video attachment or
// a gift notice its trimmed text; any other its label. A text for which
// `mentions_user` holds (when given) also shows as its trimmed self.
std::vector<IncomingMessageItem> incoming_message_items(
    const std::vector<wire::ChatMessage>& messages, std::int64_t cutoff_ms, bool include_all,
    const std::function<bool(std::string_view text)>& mentions_user = {});

// The same items appended to `items`, so that one vector serves every chat
// of a build.
void append_incoming_message_items(const std::vector<wire::ChatMessage>& messages, std::int64_t cutoff_ms,
                                   bool include_all,
                                   const std::function<bool(std::string_view text)>& mentions_user,
                                   std::vector<IncomingMessageItem>& items);

}  // namespace tavik::chat_local
