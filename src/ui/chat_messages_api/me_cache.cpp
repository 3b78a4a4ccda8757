/*
 * Reads the cached account record from the client store; a missing record gives an empty account
 * id.
 */
#include "src/ui/chat_messages_api/me_cache.h"

#include "client_store/typed_access.h"

namespace tavik::api {

std::optional<MeResp> load_cached_me() { return app_client_store::get_value<MeResp>(kMeCacheKey); }

std::string me_account_id_text() {
  auto me = load_cached_me();
  return me ? me->tavikaccountid() : std::string();
}

}  // namespace tavik::api
