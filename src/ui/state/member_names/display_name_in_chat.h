#pragma once
// How an account is named in a chat or group. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::member_names {

struct ChatName {
  std::string name;    // empty when no usable name is known
  std::string handle;  // the user name, when known
  bool operator==(const ChatName&) const = default;
};

// The account's nickname in the group (both ids trimmed; the first member
// row of the account), trimmed; none for a blank id, an unknown group or
// row, or a blank nickname.
std::optional<std::string> member_nickname_in_group(std::string_view group_id, std::string_view account_id);

// The name account_display_name gives the trimmed id, with the cached
// profile's user name (trimmed) as handle. The handle is empty when that
// name is blank, is "Member" or is itself an account id, and when no profile
// is cached (then one is asked for in the background). A blank id gives the
// text as given and no handle.
ChatName member_display_name(std::string_view account_id);

// member_display_name's name, followed by " @" and the handle when there is
// one.
std::string member_label(std::string_view account_id);

// The member's nickname in the group, else its member row's display name
// (with the row's user name as handle), else member_display_name; a name that
// is blank or itself an account id comes back empty (callers put their own
// fallback in its place). Both texts are empty for a blank account id.
ChatName display_name_in_chat(std::string_view group_id, std::string_view account_id);

// The name alone; empty when none is known.
std::string display_name_or(std::string_view group_id, std::string_view account_id);

// A name written as a user name (a reply quote's author, with or without
// "@"): the nickname or display name of the group's member row with that user
// name (ASCII case ignored), else the cached profile's display name, else the
// text trimmed. A name not cached is asked for in the background.
std::string display_name_for_handle(std::string_view group_id, std::string_view handle);

// What a mention writes after "@": the member's user name in the group (or
// chat), else the user name of the account's cached profile; none for a blank
// account id or when neither is known.
std::optional<std::string> chat_member_label(std::string_view group_id, std::string_view account_id);

}  // namespace tavik::member_names
