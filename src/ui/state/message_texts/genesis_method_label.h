#pragma once
// The phrase shown after "started" for how a direct chat began, from the
// method text of its genesis record. Main thread only (reads the groups).

#include <string>
#include <string_view>

namespace tavik::message_texts {

// "phone" → "by phone number", "username" → "by username", "profile_link" →
// "by your profile link", "nearby" → "by nearby", "group:<id>" → "by <group's
// display name> group"; anything else (other case included) → "".
std::string dm_genesis_method_label(std::string_view method);

}  // namespace tavik::message_texts
