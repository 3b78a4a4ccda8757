#pragma once
// Where an avatar's picture comes from when the caller gave no address: the
// cached own-account record and the cached profiles, by account key or by
// name. Store reads only, cheap enough for every render. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/components/avatar/avatar.h"

namespace tavik::components {

// Whether the avatar looks its picture up: a person given none of initials,
// icon and picture, with an account id or a name that is not blank.
bool wants_profile_lookup(const AvatarProps& props);

struct ProfilePicture {
  std::string account_key;  // the trimmed account id, else the key cached for the name; may be empty
  std::string address;      // empty when nothing cached has a picture
};

// The own account's picture when the cached record is the account (by key,
// or without a key by its user name, "@" and ASCII case aside) and has one;
// else the cached profile's picture (by key, or without one by the name).
ProfilePicture find_profile_picture(std::string_view account_id, std::string_view name);

// The address to request on the avatar's attempt after `retries` failures:
// a web address gets "_r=" and the count as one more query parameter so the
// engine fetches it again; any other address is used unchanged.
std::string retry_picture_url(const std::string& address, std::uint32_t retries);

}  // namespace tavik::components
