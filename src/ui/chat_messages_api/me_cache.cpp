#include "src/ui/chat_messages_api/me_cache.h"

#include "client_store/typed_access.h"
#include "src/ui/app/identity/identity.h"

namespace tavik::api {

std::optional<MeResp> load_cached_me() { return app_client_store::get_value<MeResp>(kMeCacheKey); }

std::string me_account_id_text() {
  auto me = load_cached_me();
  return me ? me->tavikaccountid() : std::string();
}

std::optional<std::string> session_or_me_account_id() {
  if (auto session = identity::load_account_session(); session && !session->tavikaccountid().empty()) {
    return session->tavikaccountid();
  }
  if (auto me = load_cached_me(); me && !me->tavikaccountid().empty()) return me->tavikaccountid();
  return std::nullopt;
}

}  // namespace tavik::api
