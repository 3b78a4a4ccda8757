#include "src/ui/app/session/login_pin_check.h"

#include <string_view>

#include "client_store/store_map.h"
#include "src/models/white_space.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::session {
namespace {

constexpr std::string_view kLoginPinPassedKey = "tavikaccountid_login_pin_passed";

}  // namespace

void mark_login_pin_passed() { local_store::put_string_value(kLoginPinPassedKey, "1"); }

void clear_login_pin_passed() { app_client_store::remove_value(kLoginPinPassedKey); }

bool login_pin_passed() { return local_store::get_string_value(kLoginPinPassedKey) == "1"; }

bool login_pin_outstanding() {
  const auto session = identity::load_account_session();
  if (!session || models::trim_white_space(session->access_token()).empty()) return false;
  return session->pin_required() && !login_pin_passed();
}

}  // namespace tavik::session
