#include "src/ui/profile/own_profile.h"

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/profile/profile_revision.h"
#include "src/ui/profile/proto/profile_fields.pb.h"

namespace tavik::profile {

namespace {

std::optional<std::string> not_blank(const std::string& text) {
  if (models::trim_white_space(text).empty()) return std::nullopt;
  return text;
}

std::string session_account_id() {
  auto session = identity::load_account_session();
  return session ? session->tavikaccountid() : std::string();
}

}  // namespace

std::string profile_fields_key(std::string_view account_id) {
  return "app.profile.fields2." + std::string(account_id.empty() ? "__anon" : account_id);
}

OwnProfile load_own_profile() {
  OwnProfile profile;
  const std::string account_id = session_account_id();
  if (auto session = identity::load_account_session()) profile.email = session->email();
  auto me = app_client_store::get_value<api::MeResp>(local_store::kMeCacheKey);
  // The cached record outlives sign-out; it speaks for the session's account only.
  if (me && !account_id.empty() && me->tavikaccountid() != account_id) me.reset();

  // The server's non-blank value wins; the local copy fills blanks and carries
  // what was typed before the first account fetch.
  if (me) {
    profile.display_name = not_blank(me->display_name());
    profile.username = not_blank(me->username());
    profile.phone = not_blank(me->phone());
    profile.avatar_url = me->avatar_url();
    profile.phone = not_blank(me->phone());
  }
  if (auto fields = app_client_store::get_value<PersistedAccountFields>(profile_fields_key(account_id))) {
    if (!profile.display_name) profile.display_name = not_blank(fields->display_name());
    if (!profile.username) profile.username = not_blank(fields->username());
    if (!profile.phone) profile.phone = not_blank(fields->phone());
  }
  return profile;
}

std::string display_name_or_you() {
  const std::optional<std::string>& name = PROFILE_FIELDS.read().display_name;
  return name ? *name : std::string("You");
}

std::optional<PersistedAccountFields> load_profile_fields() {
  return app_client_store::get_value<PersistedAccountFields>(profile_fields_key(session_account_id()));
}

void save_profile_fields(const OwnProfile& profile) {
  const std::string key = profile_fields_key(session_account_id());
  PersistedAccountFields fields =
      app_client_store::get_value<PersistedAccountFields>(key).value_or(PersistedAccountFields());
  fields.set_display_name(profile.display_name.value_or(""));
  fields.set_username(profile.username.value_or(""));
  fields.set_phone(profile.phone.value_or(""));
  app_client_store::set_value(key, fields);
  refresh_profile_fields();
}

void refresh_profile_fields() {
  PROFILE_FIELDS.set(load_own_profile());
  bump_profile_revision();
}

}  // namespace tavik::profile
