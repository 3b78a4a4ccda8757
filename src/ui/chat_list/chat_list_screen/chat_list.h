#pragma once
// ChatList: the home list of the user's chats (groups, direct chats and the
// own notes) with its views (main, Unread, Saved, Archived, Blocked), the
// contacts who joined, and paging by 100 rows. The shell hands it eight
// callbacks; rows open chats through the first three. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_list {

struct OpenMessageRequest {
  std::string chat_id;
  std::string label;
  std::optional<std::pair<std::string, std::string>> group;  // none for saved messages
  std::int64_t message_id = 0;
  bool operator==(const OpenMessageRequest&) const = default;
};

struct ChatListProps {
  veltra::Callback<std::string, std::string> open_direct_chat;  // (chat id, title)
  veltra::Callback<std::string, std::string> open_chat;         // (chat id, title)
  veltra::Callback<std::string, std::string, bool, std::uint64_t> navigate;
  veltra::Callback<OpenMessageRequest> open_message;
  veltra::Callback<> back;
  veltra::Callback<> open_whatsapp_archive;
  veltra::Callback<> open_telegram_archive;
  veltra::Callback<> open_wechat_archive;
  bool operator==(const ChatListProps&) const = default;
};

veltra::Element ChatList(const ChatListProps& props);

}  // namespace tavik::chat_list
