#pragma once
// Per-chat marks of how far something has been reported or read: chat id ->
// the highest message id. Capped at 4096 chats.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tavik::api {

inline constexpr std::size_t kMaxMarkedChats = 4096;

// Looked up by string_view: a read-mark frame names its chat.
using ReportedMarks = std::map<std::string, std::int64_t, std::less<>>;

// Raises the chat's mark to `message_id`; false when it already stood at
// least that high. A new chat that would pass the cap first drops the
// map's first entry.
bool record_reported_mark(ReportedMarks& marks, std::string_view chat_id, std::int64_t message_id);

}  // namespace tavik::api
