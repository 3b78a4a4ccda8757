/*
 * Works out which account is signed in from what the client store holds. load_account_session is
 * the common way in: a sign-out stamp hides the session, and a blank account id is filled from the
 * access token. The id lookups build on it, and two of them can fall back to the cached profile
 * record.
 */
#include "src/ui/app/identity/identity.h"

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/jwt_payload.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::identity {

namespace {

constexpr std::string_view kAuthStatusKey = "app_auth_status";
// A status line that begins so belongs to a step cut off by a restart.
constexpr std::string_view kProgressPrefixes[] = {"Opening ", "Redirecting ", "Sending ", "Verifying ",
                                                  "Finishing "};

}  // namespace

// A missing, empty or white-space stamp counts as not signed out.
bool signed_out_stamp_set() {
  const auto stamp = local_store::get_string_value(local_store::kSignedOutAtKey);
  return stamp && !models::trim_white_space(*stamp).empty();
}

std::string derived_account_id(const models::AccountSession& session) {
  // A stored id that is not blank wins, and the token is parsed only when there is one. If the
  // payload gives no id, the stored value comes back as it was.
  if (!models::trim_white_space(session.tavikaccountid()).empty() || session.access_token().empty()) {
    return session.tavikaccountid();
  }
  return models::parse_jwt_payload(session.access_token()).value_or(session.tavikaccountid());
}

std::optional<models::AccountSession> load_account_session() {
  // Comes before the read, so a session record still in the store after sign-out is not returned.
  if (signed_out_stamp_set()) return std::nullopt;
  auto session = app_client_store::get_value<models::AccountSession>();
  // Changes the loaded copy only; nothing is written back, so the id is worked out again on each
  // load.
  if (session) session->set_tavikaccountid(derived_account_id(*session));
  return session;
}

std::string session_email() {
  auto session = load_account_session();
  return session ? std::move(*session->mutable_email()) : std::string();
}

std::string load_auth_status() {
  auto status = local_store::get_string_value(kAuthStatusKey);
  if (!status) return {};
  for (std::string_view prefix : kProgressPrefixes) {
    // "Sending code" gives an empty status, while "Sent" is returned as stored. The prefixes end
    // in a space, so they match whole first words.
    if (status->starts_with(prefix)) return {};
  }
  return std::move(*status);
}

std::string now_ms_text() { return std::to_string(models::now_unix_ms()); }

std::optional<std::string> signed_in_account_id() {
  auto session = load_account_session();
  if (!session || session->tavikaccountid().empty()) return std::nullopt;
  return std::move(*session->mutable_tavikaccountid());
}

namespace {

// `record_counts` says whether the cached profile may stand in when the session gives no id.
std::optional<std::string> account_id(bool record_counts) {
  if (auto session = load_account_session();
      session && !models::trim_white_space(session->tavikaccountid()).empty()) {
    return std::move(*session->mutable_tavikaccountid());
  }
  if (!record_counts) return std::nullopt;
  // Read directly: the identity needs only the record, not the API client.
  if (auto me = app_client_store::get_value<api::MeResp>(local_store::kMeCacheKey);
      me && !models::trim_white_space(me->tavikaccountid()).empty()) {
    return std::move(*me->mutable_tavikaccountid());
  }
  return std::nullopt;
}

}  // namespace

// The profile counts even after sign-out: the stamp hides the session, but a cached profile still
// names the account.
std::optional<std::string> known_account_id() { return account_id(true); }

// With the stamp set neither source counts and the answer is nullopt; without it the result is
// that of known_account_id.
std::optional<std::string> session_or_me_account_id() { return account_id(!signed_out_stamp_set()); }

}  // namespace tavik::identity
