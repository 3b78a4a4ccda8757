#pragma once
// How an account is named where no chat gives it a name of its own (the
// Home feed, the friend actions, catch-up notices). Main thread only.

#include <string>
#include <string_view>

namespace tavik::member_names {

// The cached profile's user name of the trimmed key (as stored), else the
// trimmed key; empty for a blank key.
std::string profile_label_for(std::string_view key);

// The friend graph's name of the trimmed id (as stored), else, for an
// account id, its cached user name, else its cached display name (trimmed).
// A key that is no account id is labelled by profile_label_for; an account
// the cache does not name is asked for in the background and labelled the
// same way meanwhile. A blank id is returned as given.
std::string account_display_name(std::string_view account_id);

}  // namespace tavik::member_names
