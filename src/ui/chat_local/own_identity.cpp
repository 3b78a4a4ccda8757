/*
 * Answers what to call the user and whether a text names the user, from the own profile and the
 * known account id. Nothing is kept here between calls, so each call works from what those sources
 * give at that moment.
 */
#include "src/ui/chat_local/own_identity.h"

#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::chat_local {

std::string own_display_label() {
  const profile::OwnProfile own = profile::load_own_profile();
  if (own.display_name.is_value()) return own.display_name.text;
  if (own.username.is_value()) return own.username.text;
  return "You";
}

bool is_own_name(std::string_view text) {
  if (text == "You") return true;
  // An account id match returns before the profile is loaded.
  if (auto id = identity::known_account_id(); id && *id == text) return true;
  const profile::OwnProfile own = profile::load_own_profile();
  // is_value() comes first so that a name that isn't set can't match an empty text.
  return (own.display_name.is_value() && own.display_name.text == text) ||
         (own.username.is_value() && own.username.text == text);
}

}  // namespace tavik::chat_local
