/*
 * Sends the wanted login PIN to the server with spaced retries, backed by a stored copy that
 * outlives the send. send_login_pin stores the copy, raises the generation, then spawns a loop
 * that carries that number and the session epoch. The loop checks both around each request and
 * removes the copy once the server answers true. send_owed_login_pin decodes the copy and feeds it
 * through the same path, so it supersedes a running loop too.
 */
#include "src/ui/settings/ocd_easy_on_brain/login_pin_sync.h"

#include <utility>

#include "client_store/store_map.h"
#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::ocd_easy_on_brain {

namespace {

// Raised by every send; a retry loop whose number has moved on stops.
veltra::GlobalState<std::uint64_t> LOGIN_PIN_SEND_GENERATION{[] { return std::uint64_t{0}; }};
// Raised before the loop checks that it is still current, so the late answer of a superseded loop
// counts as well.
veltra::GlobalState<std::size_t> LOGIN_PIN_ANSWERS{[] { return std::size_t{0}; }};

// "1:" or "0:" (enabled), then the hash (empty for none).
std::string encode(const LoginPinWanted& wanted) {
  return std::string(wanted.enabled ? "1:" : "0:") + wanted.pin_hash.value_or("");
}

bool is_current(std::uint64_t generation, std::int64_t epoch) {
  return *LOGIN_PIN_SEND_GENERATION == generation && models::is_session_epoch_current(epoch);
}

veltra::Task<void> send_with_retries(LoginPinWanted wanted, std::uint64_t generation, std::int64_t epoch) {
  std::int64_t elapsed = 0;
  for (std::int64_t at : kLoginPinAttemptAtMs) {
    // Sleeps the gap between two planned starts: 1000, 1000, 2000, then 4000 ms. Time spent
    // waiting for an answer is not subtracted, so slow answers push later attempts back.
    if (at > elapsed) co_await veltra::sleep(at - elapsed);
    elapsed = at;
    if (!is_current(generation, epoch)) co_return;
    // While an inspection runs the wanted state stays owed and is sent after it.
    if (le_mode::le_writes_refused()) co_return;
    auto answer = co_await api::set_login_pin(wanted.pin_hash, wanted.enabled);
    ++*LOGIN_PIN_ANSWERS;
    // A newer send may have stored its own state during the request; without this second check the
    // line below would remove that newer copy.
    if (!is_current(generation, epoch)) co_return;
    if (answer && *answer) {
      app_client_store::remove_value(kLoginPinOwedKey);
      co_return;
    }
  }
  toast::show_toast(kLoginPinFailedToast);
}

}  // namespace

void send_login_pin(LoginPinWanted wanted) {
  local_store::put_string_value(kLoginPinOwedKey, encode(wanted));
  const std::uint64_t generation = ++*LOGIN_PIN_SEND_GENERATION;
  identity::spawn_for_session(send_with_retries(std::move(wanted), generation, models::peek_session_epoch()));
}

std::optional<LoginPinWanted> owed_login_pin() {
  const auto stored = local_store::get_string_value(kLoginPinOwedKey);
  // "1:" is the shortest readable value: enabled, no hash. "0:ab" reads as disabled with the hash
  // "ab"; anything without the leading digit and colon counts as nothing owed.
  if (!stored || stored->size() < 2 || (*stored)[1] != ':' || ((*stored)[0] != '0' && (*stored)[0] != '1')) {
    return std::nullopt;
  }
  LoginPinWanted wanted{.pin_hash = std::nullopt, .enabled = (*stored)[0] == '1'};
  if (stored->size() > 2) wanted.pin_hash = stored->substr(2);
  return wanted;
}

void send_owed_login_pin() {
  if (auto wanted = owed_login_pin()) send_login_pin(std::move(*wanted));
}

namespace testing {
std::size_t login_pin_answers() { return *LOGIN_PIN_ANSWERS; }
}  // namespace testing

}  // namespace tavik::ocd_easy_on_brain
