#pragma once
// One row of the home chat list: a group, a direct chat or the own notes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavik::chat_list {

inline constexpr std::string_view kSelfNotesEntryId = "self";

struct ChatListEntry {
  std::string id;  // the group id, the DM chat id, or "self"
  std::string title;
  std::string preview;                          // one line: the newest message shown
  std::string time_label;                       // age of the last activity; "" when none is known
  std::string handle_label;                     // DMs: the peer's handle; else ""
  std::optional<std::string> discovery_method;  // DMs: how the chat began
  std::int64_t last_activity = 0;               // Unix seconds, 0 when unknown
  std::uint32_t unread = 0;
  std::uint32_t order = 0;  // tie-break position among equal activity
  bool pinned_by_default = false;
  bool is_group = false;
  // DMs: the peer's account id, a second key to find its profile by.
  std::string alt_account_key;
  // Accounts the row stands for besides its title (empty for a group and,
  // until the chat list keeps them, for every row) and how many there are.
  std::vector<std::string> related_accounts;
  std::uint32_t related_count = 0;
  std::vector<std::string> tags;  // compared by name; none are kept yet
  bool own_flag = false;          // the row's own mark; true only for the notes row
  bool operator==(const ChatListEntry&) const = default;
};

}  // namespace tavik::chat_list
