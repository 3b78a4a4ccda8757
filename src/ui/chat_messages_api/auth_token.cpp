/*
 * Takes the bearer token from the stored session on each call and keeps no copy here.
 */
#include "src/ui/chat_messages_api/auth_token.h"

#include "src/ui/state/identity/identity.h"

namespace tavik::api {

std::optional<std::string> auth_token() {
  auto session = identity::load_account_session();
  if (!session || session->access_token().empty()) return std::nullopt;
  return session->access_token();
}

}  // namespace tavik::api
