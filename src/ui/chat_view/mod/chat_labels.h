#pragma once
// Labels of members, direct messages and message previews that the chat
// view's header, menus and mentions show. Main thread only: they read the
// stores and caches.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// What a mention writes after "@": the member's user name in the group (or
// chat), else the user name of the account's cached profile; none for a blank
// account id or when neither is known.
std::optional<std::string> chat_member_label(std::string_view group_id, std::string_view account_id);

// The peer's account number as text, from an account id or a direct-message
// chat id; empty when it names no peer.
std::string dm_peer_channel_text(std::string_view peer);

// The picture a direct message shows for its peer; none for a chat that
// began through a phone number, or when no picture is known.
std::optional<std::string> dm_origin_text(std::string_view chat_id);

// A message as a preview: its server id and its one-line text with its
// sender's label.
struct MessagePreviewEntry {
  std::int64_t server_message_id = 0;
  std::string text;
  bool operator==(const MessagePreviewEntry&) const = default;
};
// None without a positive server id, or for a body that gives no line (a
// blank body, a "[chat-audit]" line).
std::optional<MessagePreviewEntry> message_preview_entry(std::string_view chat_id,
                                                         const wire::ChatMessage& message);

}  // namespace tavik::chat_view
