/*
 * Reads the account record from the store on every call, holding no copy between calls, so a later
 * write is seen at once.
 */
#include "src/ui/local_store/me_cache.h"

#include "client_store/typed_access.h"

namespace tavik::local_store {

std::optional<api::MeResp> load_cached_me() { return app_client_store::get_value<api::MeResp>(kMeCacheKey); }

std::string me_account_id_text() {
  auto me = load_cached_me();
  return me ? me->tavikaccountid() : std::string();
}

}  // namespace tavik::local_store
