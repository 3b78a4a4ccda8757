#pragma once
// The signed-in user's own profile as far as this client knows it: the
// stored session (while signed in) and the local copy of the editable fields
// ("app.profile.fields2." + account id). The cached account record joins
// these sources when it is defined.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::profile {

struct OwnProfile {
  std::string email;                        // from the session; empty without one
  std::optional<std::string> display_name;  // set when not blank
  std::optional<std::string> username;
};

// The key of an account's local fields; "__anon" stands for a blank id.
std::string profile_fields_key(std::string_view account_id);

// A pure read of the client store; main thread only.
OwnProfile load_own_profile();

}  // namespace tavik::profile
