#include "src/ui/chat_local/own_identity.h"

#include "src/ui/app/identity/identity.h"
#include "src/ui/profile/own_profile.h"

namespace tavik::chat_local {

std::string own_display_label() {
  const profile::OwnProfile own = profile::load_own_profile();
  if (own.display_name) return *own.display_name;
  if (own.username) return *own.username;
  return "You";
}

bool is_own_name(std::string_view text) {
  if (text == "You") return true;
  if (auto id = identity::known_account_id(); id && *id == text) return true;
  const profile::OwnProfile own = profile::load_own_profile();
  return (own.display_name && *own.display_name == text) || (own.username && *own.username == text);
}

}  // namespace tavik::chat_local
