#pragma once
// The signed-in user's own profile as far as this client knows it: the
// stored session (while signed in), the local copy of the editable fields
// ("app.profile.fields2." + account id) and the cached account record
// ("app.chat.me"), which fills what the local copy leaves blank.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/profile/proto/profile_fields.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::profile {

struct OwnProfile {
  std::string email;                        // from the session; empty without one
  std::optional<std::string> display_name;  // set when not blank
  std::optional<std::string> username;
  std::optional<std::string> phone;
  std::string avatar_url;  // from the cached account record; empty when unknown
  bool operator==(const OwnProfile&) const = default;
};

// The key of an account's local fields; "__anon" stands for a blank id.
std::string profile_fields_key(std::string_view account_id);

// A pure read of the client store; main thread only.
OwnProfile load_own_profile();

inline veltra::GlobalSignal<OwnProfile> PROFILE_FIELDS{load_own_profile};

// The user's own label: the own profile's display name, else "You".
std::string display_name_or_you();

// The stored local fields of the session's account (a blank id stands for
// "__anon"); none when nothing is stored or it does not decode.
std::optional<PersistedAccountFields> load_profile_fields();

// Writes the record's display name, user name and phone (an absent one as
// empty text) into the session's account's local fields, keeping the
// stored bio and country, then re-reads PROFILE_FIELDS.
void save_profile_fields(const OwnProfile& profile);

// Re-reads PROFILE_FIELDS from the store and raises PROFILE_FIELDS_VERSION,
// after the account record was replaced.
void refresh_profile_fields();

}  // namespace tavik::profile
