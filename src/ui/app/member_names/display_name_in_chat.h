#pragma once
// How an account is named in a chat or group. Main thread only.

#include <string>
#include <string_view>

namespace tavik::member_names {

struct ChatName {
  std::string name;    // empty when no usable name is known
  std::string handle;  // the user name, when known
  bool operator==(const ChatName&) const = default;
};

// The member's nickname in the group, else its member row's display name,
// else the account's cached profile name; a name that is itself an account
// id counts as none. Both texts are empty for a blank account id.
ChatName display_name_in_chat(std::string_view group_id, std::string_view account_id);

// The name alone; empty when none is known.
std::string display_name_or(std::string_view group_id, std::string_view account_id);

}  // namespace tavik::member_names
