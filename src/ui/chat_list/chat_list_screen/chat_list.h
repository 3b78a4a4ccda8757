#pragma once
// ChatList: the home list of the user's chats (groups, direct chats and the
// own notes) with its views (main, Unread, Saved, Archived, Blocked) and the
// contacts who joined. Its rows have one fixed height, so it draws only the
// pages of rows around the reader's place, between spacers of the exact
// height of the rest (components/row_span.h): End, the scroll bar and a jump
// reach every row, and a list of 20,000 chats draws what one of 50 does. The
// view's rows are filtered and ordered once per change, not at each scroll;
// the place is kept while signed in, so Back and a return from another tab
// find the list where it was. The shell hands it eight callbacks; rows open
// chats through the first three. Main thread only.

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
