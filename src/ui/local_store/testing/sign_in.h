#pragma once
// Test support: a signed-in session written straight to the store, for code
// that only asks who is signed in (and, with a token, for the bearer).

#include <string>

#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/local_store/account_session_store.h"

namespace tavik::local_store::testing {

// Stores a session holding only `account_id`, and `access_token` when it is
// not empty; any earlier session is replaced.
inline void sign_in_as(const std::string& account_id, const std::string& access_token = "") {
  models::AccountSession session;
  session.set_tavikaccountid(account_id);
  session.set_access_token(access_token);
  app_client_store::set_value(session);
}

}  // namespace tavik::local_store::testing
