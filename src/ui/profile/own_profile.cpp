/*
 * Builds the own profile afresh on each call from what is stored, so no merged copy can go stale.
 * load_own_profile reads the three sources, drops a record of another account and lets classify
 * decide the state of each field. Readers that must re-render go through read_own_profile_tracked,
 * and save_profile_fields writes first and bumps PROFILE_REVISION second, so the render it causes
 * finds the new text.
 */
#include "src/ui/profile/own_profile.h"

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/vdom/global_state.h"

namespace tavik::profile {

namespace {

// The closing dot matters: "app.profile.fields2." does not start with this prefix, so the current
// copies survive the deletion.
constexpr std::string_view kLegacyFieldsPrefix = "app.profile.fields.";

// Whether the retired local copies were deleted; sign-out wipes them again anyway.
veltra::GlobalState<bool> LEGACY_FIELDS_CLEARED;

bool blank(const std::string& text) { return models::trim_white_space(text).empty(); }

// Every load of the local fields comes through here; the flag keeps the key scan from running
// again each time.
void clear_legacy_fields_once() {
  if (*LEGACY_FIELDS_CLEARED) return;
  *LEGACY_FIELDS_CLEARED = true;
  for (const std::string& key : app_client_store::keys_with_prefix(kLegacyFieldsPrefix))
    app_client_store::remove_value(key);
}

// Blank text means "not set" only once some source is known; before that it means "not loaded".
// The text itself is stored untrimmed.
ProfileField classify(const std::string& text, bool loaded) {
  if (!blank(text)) return ProfileField::value(text);
  return loaded ? ProfileField::not_set() : ProfileField{};
}

}  // namespace

void bump_profile_revision() {
  PROFILE_REVISION.update([](std::uint64_t n) { return n + 1; });
}

std::string init_own_avatar_url() {
  auto me = local_store::load_cached_me();
  return me ? me->avatar_url() : std::string();
}

std::string profile_fields_key(std::string_view account_id) {
  return "app.profile.fields2." + std::string(account_id.empty() ? "__anon" : account_id);
}

std::string session_account_id() {
  auto session = identity::load_account_session();
  return session ? session->tavikaccountid() : std::string();
}

OwnProfile load_own_profile() {
  OwnProfile profile;
  auto session = identity::load_account_session();
  // Without a session the id is empty, so the local copy read below is the "__anon" one.
  const std::string account_id = session ? session->tavikaccountid() : std::string();
  if (session) profile.email = session->email();
  const std::optional<PersistedAccountFields> local = load_profile_fields(account_id);
  auto me = local_store::load_cached_me();
  // The cached record outlives sign-out; it speaks for the session's account only.
  if (me && !account_id.empty() && me->tavikaccountid() != account_id) me.reset();

  // Must stay a named local, as copy refers to it when there is no local copy.
  const PersistedAccountFields none;
  const PersistedAccountFields& copy = local ? *local : none;
  // A stored copy whose five fields are all blank counts as nothing known, so without a record the
  // fields stay NotLoaded.
  const bool local_known = local && (!blank(copy.display_name()) || !blank(copy.username()) ||
                                     !blank(copy.bio()) || !blank(copy.phone()) || !blank(copy.country()));
  const bool loaded = local_known || me.has_value();
  // The choice is made field by field: a server name of "   " with a kept "Local Ann" gives "Local
  // Ann", while "Server Ann" would win. With no record the kept text is used.
  auto pick = [&](const std::string& server, const std::string& kept) {
    return classify(me && !blank(server) ? server : kept, loaded);
  };
  const api::MeResp record = me ? *me : api::MeResp();
  profile.display_name = pick(record.display_name(), copy.display_name());
  profile.username = pick(record.username(), copy.username());
  profile.bio = pick(record.bio(), copy.bio());
  profile.phone = pick(record.phone(), copy.phone());
  profile.country = pick(record.country(), copy.country());
  return profile;
}

OwnProfile read_own_profile_tracked() {
  // The value is not needed; the read itself ties the caller to the revision.
  PROFILE_REVISION.read();
  return load_own_profile();
}

// NotSet and NotLoaded both end as "You", since value_text is empty for either.
std::string display_name_or_you() {
  return read_own_profile_tracked().display_name.value_text().value_or("You");
}

std::optional<PersistedAccountFields> load_profile_fields(std::string_view account_id) {
  clear_legacy_fields_once();
  return app_client_store::get_value<PersistedAccountFields>(profile_fields_key(account_id));
}

void save_profile_fields(const PersistedAccountFields& fields) {
  app_client_store::set_value(profile_fields_key(session_account_id()), fields);
  bump_profile_revision();
}

}  // namespace tavik::profile
