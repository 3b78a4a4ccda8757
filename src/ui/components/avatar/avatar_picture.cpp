/*
 * Settles the account key first, then tries the own record, then a cached profile, and stops at
 * the first picture. The key is returned even when no picture is found, so the caller can still
 * ask for a fresh profile under it.
 */
#include "src/ui/components/avatar/avatar_picture.h"

#include <optional>

#include <fmt/format.h>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/me_cache.h"

namespace tavik::components {

namespace {

bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

// The name as the own record's user name would read: trimmed, one leading
// "@" removed.
std::string_view bare_name(std::string_view name) {
  name = models::trim_white_space(name);
  // " @Name " becomes "Name"; a second "@" would stay.
  if (name.starts_with('@')) name.remove_prefix(1);
  return name;
}

}  // namespace

bool wants_profile_lookup(const AvatarProps& p) {
  if (!p.initials.empty() || !p.icon_svg.empty() || !p.image_url.empty() || p.is_group) return false;
  return !blank(p.account_id) || !blank(p.name);
}

ProfilePicture find_profile_picture(std::string_view account_id, std::string_view name) {
  ProfilePicture out;
  out.account_key = std::string(models::trim_white_space(account_id));
  // Without an id the name finds the profile, and through it the key.
  std::optional<store::CachedContact> by_name;
  if (out.account_key.empty()) {
    by_name = api::cached_profile_lookup(name);
    if (by_name) out.account_key = by_name->tavikaccountid();
  }

  if (auto me = local_store::load_cached_me()) {
    const std::string_view bare = bare_name(name);
    // The user name decides only while no key is known. An empty name is ruled out first, so it
    // cannot match a record whose user name is empty.
    const bool is_me = out.account_key.empty()
                           ? !bare.empty() && models::ascii_lower(me->username()) == models::ascii_lower(bare)
                           : me->tavikaccountid() == out.account_key;
    // An own record without a picture falls through to the profiles.
    if (is_me && !me->avatar_url().empty()) {
      out.address = me->avatar_url();
      return out;
    }
  }

  // A profile found by name but carrying no key is used as it is.
  const std::optional<store::CachedContact> profile =
      out.account_key.empty() ? by_name : api::cached_profile(out.account_key);
  if (profile) out.address = profile->avatar_url();
  return out;
}

std::string retry_picture_url(const std::string& address, std::uint32_t retries) {
  if (retries == 0 || !address.starts_with("http")) return address;
  return fmt::format("{}{}_r={}", address, address.find('?') == std::string::npos ? "?" : "&", retries);
}

}  // namespace tavik::components
