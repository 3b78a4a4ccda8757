#include "src/ui/profile/own_profile.h"

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/profile/proto/profile_fields.pb.h"

namespace tavik::profile {

namespace {

std::optional<std::string> not_blank(const std::string& text) {
  if (models::trim_white_space(text).empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string profile_fields_key(std::string_view account_id) {
  return "app.profile.fields2." + std::string(account_id.empty() ? "__anon" : account_id);
}

OwnProfile load_own_profile() {
  OwnProfile profile;
  std::string account_id;
  if (auto session = identity::load_account_session()) {
    account_id = session->tavikaccountid();
    profile.email = session->email();
  }
  if (auto fields = app_client_store::get_value<PersistedAccountFields>(profile_fields_key(account_id))) {
    profile.display_name = not_blank(fields->display_name());
    profile.username = not_blank(fields->username());
  }
  return profile;
}

}  // namespace tavik::profile
