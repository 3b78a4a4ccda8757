#pragma once
// The signed-in user's own profile as far as this client knows it, merged
// from three sources: the stored session (the e-mail), the cached account
// record ("app.chat.me") and the local copy of the editable fields
// ("app.profile.fields2." + account id) that the account screen and sign-up
// completion write. A non-blank value of the record always wins; the local
// copy fills blanks and carries what was typed before the first fetch.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/profile/proto/profile_fields.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::profile {

// One field of the own profile.
struct ProfileField {
  enum class State { Value, NotSet, NotLoaded };
  State state = State::NotLoaded;
  std::string text;  // Value only: not blank, kept untrimmed

  static ProfileField value(std::string text) { return {State::Value, std::move(text)}; }
  static ProfileField not_set() { return {State::NotSet, {}}; }
  bool is_value() const { return state == State::Value; }
  bool not_loaded() const { return state == State::NotLoaded; }
  // The text when the field holds one.
  std::optional<std::string> value_text() const {
    return is_value() ? std::optional<std::string>(text) : std::nullopt;
  }
  bool operator==(const ProfileField&) const = default;
};

struct OwnProfile {
  std::string email;  // from the session; empty without one
  ProfileField display_name;
  ProfileField username;
  ProfileField bio;
  ProfileField phone;
  ProfileField country;
  bool operator==(const OwnProfile&) const = default;
};

// Added to whenever the own profile may have changed; screens that show it
// read this to re-render.
inline veltra::GlobalSignal<std::uint64_t> PROFILE_REVISION{[]() -> std::uint64_t { return 0; }};

void bump_profile_revision();

// The cached account record's avatar URL when it is not empty.
std::string init_own_avatar_url();

// The own avatar's URL: set from each fetched account record and by the
// avatar upload before it tells the service.
inline veltra::GlobalSignal<std::string> OWN_AVATAR_URL{init_own_avatar_url};

// The key of an account's local fields; "__anon" stands for a blank id.
std::string profile_fields_key(std::string_view account_id);

// The session's account id; empty without a session.
std::string session_account_id();

// A pure read of the session, the cached record and the local copy.
OwnProfile load_own_profile();

// load_own_profile, after reading PROFILE_REVISION so the caller re-renders
// when the profile changes.
OwnProfile read_own_profile_tracked();

// The user's own label: the own display name, else "You". Tracked as
// read_own_profile_tracked is.
std::string display_name_or_you();

// An account's stored local fields; none when nothing is stored or it does
// not decode. The first call of an account's session first deletes every
// key of the retired "app.profile.fields." prefix.
std::optional<PersistedAccountFields> load_profile_fields(std::string_view account_id);

// Writes the five fields (empty ones omitted) under the session's account,
// then bumps the revision.
void save_profile_fields(const PersistedAccountFields& fields);

}  // namespace tavik::profile
