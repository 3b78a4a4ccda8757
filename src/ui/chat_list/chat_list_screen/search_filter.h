#pragma once
// The display list's filter: the search text, the tag, the view and the
// filter by user. Reads cached messages only for a reply filter with a name.
// Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_list/chat_list_screen/view_filter.h"

namespace tavik::chat_list {

enum class UserFilterKind : std::uint8_t { None = 0, From = 1, Mention = 2, ReplyTo = 3 };

struct UserFilter {
  UserFilterKind kind = UserFilterKind::None;
  std::string username{};  // as typed
  bool operator==(const UserFilter&) const = default;
};

// The name a filter tests for: trimmed and lower-cased; for mentions and
// replies also without its leading "@"s.
std::string user_filter_name(const UserFilter& filter);

// Per chat: the lower-cased sender labels of the cached messages that its
// cached messages reply to. A reply filter built over it decodes no cached
// list per keystroke.
using ReplyLabels = std::map<std::string, std::vector<std::string>, std::less<>>;
ReplyLabels build_reply_labels(const std::vector<ChatListEntry>& entries);

// Without `replies` a reply filter reads the chat's cached messages.
bool user_filter_matches(const ChatListEntry& entry, const UserFilter& filter,
                         const ReplyLabels* replies = nullptr);

inline constexpr std::string_view kAllTags = "All";
inline constexpr std::string_view kNoTag = "No Tag";

struct EntryFilter {
  std::string query{};  // lower-cased; empty tests nothing
  std::string selected_tag{kAllTags};
  const std::set<std::string>* excluded_dm_chats = nullptr;  // never null when filtering
  const std::set<std::string>* set_aside_chats = nullptr;
  ChatListViewFlags view{};  // blocked = excluded only, archived = set aside only
  UserFilter user{};
  const ReplyLabels* reply_labels = nullptr;  // see user_filter_matches
};

// The entries that pass every test, in their order.
std::vector<const ChatListEntry*> chat_list_entry_filter(const std::vector<ChatListEntry>& entries,
                                                         const EntryFilter& filter);

}  // namespace tavik::chat_list
