/*
 * Loads and stores four boolean switches and carries changes of username findability to the
 * server. The init functions supply each StoredSignal's starting value and the store functions are
 * its write side, so a change made through a signal reaches local storage. Server pushes leave by
 * two routes: an installed callback and a direct request.
 */
#include "src/ui/state/app_switches/app_switches.h"

#include <string_view>
#include <utility>

#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/hook_registry.h"
#include "veltra/spawn.h"

namespace tavik::app_switches {

namespace {

constexpr std::string_view kShowSelfNotesKey = "app.home.show_self_notes";
constexpr std::string_view kOcdOutgoingTabKey = "app.home.ocd_outgoing_tab";
constexpr std::string_view kDiscoverEmailKey = "app.discover.email";
constexpr std::string_view kDiscoverUsernameKey = "app.discover.username";

// Process-wide, like the wiring root's other installations: not reset at sign-out.
std::function<void()>& user_state_push() {
  // Built on first use, so the callback can be installed or called without depending on the order
  // of static initialisation across source files.
  static std::function<void()> push;
  return push;
}

// The refusal check comes before the write, so a refused toggle neither flips the signal nor
// stores anything.
void toggle(const app_client_store::StoredSignal<bool>& signal) {
  if (toast::refuse_in_le_mode()) return;
  signal.set(!signal.peek());
}

}  // namespace

// The default applies only when no value comes back: a stored false stays false here, although the
// default is true.
bool init_show_self_notes_signal() { return local_store::get_bool_value(kShowSelfNotesKey).value_or(true); }
bool init_ocd_outgoing_tab_signal() {
  return local_store::get_bool_value(kOcdOutgoingTabKey).value_or(false);
}
bool init_discover_email_signal() { return local_store::get_bool_value(kDiscoverEmailKey).value_or(false); }
bool init_discover_username_signal() {
  return local_store::get_bool_value(kDiscoverUsernameKey).value_or(false);
}

// These four write the key alone; code that wants to change a switch sets its signal, which then
// calls them.
void store_show_self_notes(const bool& value) { local_store::store_put_bool(kShowSelfNotesKey, value); }
void store_ocd_outgoing_tab(const bool& value) { local_store::store_put_bool(kOcdOutgoingTabKey, value); }
void set_discover_email(const bool& value) { local_store::store_put_bool(kDiscoverEmailKey, value); }
void set_discover_username(const bool& value) { local_store::store_put_bool(kDiscoverUsernameKey, value); }

void toggle_ocd_outgoing_tab() { toggle(OCD_OUTGOING_TAB); }
void toggle_show_self_notes() { toggle(SHOW_SELF_NOTES); }

// Takes the wanted value instead of inverting, so repeating a call leaves the same setting. The
// signal is set first, so a push that reads the switch finds the new value.
void set_username_discoverability(bool value) {
  DISCOVER_USERNAME.set(value);  // stores it through set_discover_username
  schedule_user_state_push();
  identity::spawn_for_session(push_allow_username_search(value));
}

// The value is taken by copy, so the coroutine keeps its own across the suspension, after the
// caller has returned.
veltra::Task<void> push_allow_username_search(bool value) {
  if (le_mode::is_le_inspecting()) co_return;
  (void)co_await api::account_setting_post("/v1/me/allow-username-search", value);
}

// A later call replaces the earlier callback, and passing an empty function turns these pushes
// off.
void install_user_state_push(std::function<void()> schedule_user_state_push) {
  user_state_push() = std::move(schedule_user_state_push);
}

VELTRA_REGISTER_HOOK(app_switches_user_state_push, user_state_push());

void schedule_user_state_push() {
  // Calling an empty std::function throws, so the check lets switches change before a callback is
  // installed.
  if (user_state_push()) user_state_push()();
}

}  // namespace tavik::app_switches
