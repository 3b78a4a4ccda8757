#pragma once
// Tests only: the stored records that decide who is signed in, written the
// way sign-in and the account-record fetch write them.

#include <string>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/pending_signup.pb.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::app::testing {

inline void store_session(const std::string& account_id) {
  local_store::testing::sign_in_as(account_id, "token");
}

inline void store_me(const std::string& account_id, const std::string& username = "") {
  api::MeResp me;
  me.set_tavikaccountid(account_id);
  me.set_username(username);
  app_client_store::set_value(local_store::kMeCacheKey, me);
}

inline void store_pending_signup() {
  store::PendingSignupState pending;
  pending.set_token("t");
  pending.set_email("a@b.invalid");
  app_client_store::set_value("app_pending_signup", pending);
}

}  // namespace tavik::app::testing
