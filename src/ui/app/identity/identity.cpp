#include "src/ui/app/identity/identity.h"

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::identity {

namespace {

bool signed_out_stamp_set() {
  const auto stamp = local_store::get_string_value(local_store::kSignedOutAtKey);
  return stamp && !models::trim_white_space(*stamp).empty();
}

}  // namespace

std::optional<models::AccountSession> load_account_session() {
  if (signed_out_stamp_set()) return std::nullopt;
  return app_client_store::get_value<models::AccountSession>();
}

std::optional<std::string> signed_in_account_id() {
  auto session = load_account_session();
  if (!session || session->tavikaccountid().empty()) return std::nullopt;
  return std::move(*session->mutable_tavikaccountid());
}

namespace {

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

std::optional<std::string> known_account_id() { return account_id(true); }

std::optional<std::string> session_or_me_account_id() { return account_id(!signed_out_stamp_set()); }

}  // namespace tavik::identity
