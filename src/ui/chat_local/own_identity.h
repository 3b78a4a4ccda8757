#pragma once
// Who "you" are in labels: the signed-in account and the own profile's names.
// Main thread only (they read the client store).

#include <string>
#include <string_view>

namespace tavik::chat_local {

// The own profile's display name, else its username, else "You".
std::string own_display_label();

// True for "You", for the own account id (the session's, else the cached
// account record's) and for either name of the own profile, each compared
// exactly.
bool is_own_name(std::string_view text);

}  // namespace tavik::chat_local
