#pragma once
// The signed-in session is stored under one fixed key, so it is read and
// written without naming it:
//   app_client_store::get_value<tavik::models::AccountSession>()
//   app_client_store::set_value(session)
// An absent key or bytes that do not decode read as no session.

#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace app_client_store {

template <>
struct FixedKey<tavik::models::AccountSession> {
  static constexpr std::string_view key = tavik::local_store::kAccountSessionKey;
};

}  // namespace app_client_store
