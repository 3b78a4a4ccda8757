/*
 * Keeps one stored marker for a passed login PIN and combines it with the session to tell whether
 * the check is still due. Each write of the marker also raises a counter signal. The reading
 * variant subscribes to that counter and to the session epoch, so a render runs again when either
 * moves.
 */
#include "src/ui/state/session/login_pin_check.h"

#include <cstdint>
#include <string_view>

#include "client_store/store_map.h"
#include "src/models/session_epoch.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::session {
namespace {

constexpr std::string_view kLoginPinPassedKey = "tavikaccountid_login_pin_passed";

// Raised at every write of the marker, for readers that re-run on it.
veltra::GlobalSignal<std::uint64_t> LOGIN_PIN_MARKS{[]() -> std::uint64_t { return 0; }};

// Peeks at the old count, so a render or an effect that writes the marker does not subscribe to
// it.
void marker_changed() { LOGIN_PIN_MARKS.set(LOGIN_PIN_MARKS.peek() + 1); }

}  // namespace

void mark_login_pin_passed() {
  local_store::put_string_value(kLoginPinPassedKey, "1");
  // Comes after the store write, so a reader that runs again finds the new marker.
  marker_changed();
}

void clear_login_pin_passed() {
  app_client_store::remove_value(kLoginPinPassedKey);
  marker_changed();
}

bool login_pin_passed() { return local_store::get_string_value(kLoginPinPassedKey) == "1"; }

bool login_pin_outstanding() {
  const auto session = identity::load_account_session();
  if (!session || models::trim_white_space(session->access_token()).empty()) return false;
  return session->pin_required() && !login_pin_passed();
}

bool read_login_pin_outstanding() {
  models::session_epoch();
  LOGIN_PIN_MARKS.read();
  return login_pin_outstanding();
}

}  // namespace tavik::session
