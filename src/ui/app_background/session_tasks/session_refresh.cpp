#include "src/ui/app_background/session_tasks/session_refresh.h"

#include <memory>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/account_session_json.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/accounts_api/session_renewal.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/store_session.h"
#include "veltra/latch.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::session_tasks {

namespace {

constexpr std::string_view kSignedInStatus = "Signed in.";

// The renewal that runs now; later callers await its outcome.
struct RenewalFlight {
  veltra::Latch done;
  bool ok = false;
};
veltra::GlobalState<std::shared_ptr<RenewalFlight>> RENEWAL_IN_FLIGHT;

// Releases the waiters however the renewal ends (also when its task is
// destroyed mid-way), and clears the slot unless a sign-out reset it.
struct FlightGuard {
  std::shared_ptr<RenewalFlight> flight;
  ~FlightGuard() {
    if (*RENEWAL_IN_FLIGHT == flight) RENEWAL_IN_FLIGHT->reset();
    flight->done.set();
  }
};

veltra::Task<bool> renew_once() {
  auto log = veltra::log::logger("session");
  // Used as stored: the token's claim does not matter to the service.
  if (identity::signed_out_stamp_set()) co_return false;
  auto stored = app_client_store::get_value<models::AccountSession>();
  if (!stored) co_return false;

  auto session_json = models::encode_account_session_json(*stored);
  if (!session_json) co_return false;
  auto script = accounts_api::build_session_renewal_script(*session_json, accounts_api::kRenewalMarginSecs,
                                                           api::accounts_url("/session"));
  if (!script) co_return false;
  auto answer =
      co_await accounts_api::run_accounts_script(std::move(*script), accounts_api::kRenewalScriptLimit);
  if (!answer) {
    log->info("session renewal: the page script failed ({})", answer.error().message);
    co_return false;
  }
  const accounts_api::RenewalResult result = accounts_api::decode_renewal_result(*answer);
  if (!result.ok && result.refused_body) api::intercept_ban_body(*result.refused_body);
  if (result.merged) {
    // The service has spent the refresh token that was sent: its answer is
    // kept whenever the stored session is still the one renewed, even if
    // something unrelated moved the epoch meanwhile. Signed out or switched
    // while the request ran: storing would revive it.
    const auto now_stored = app_client_store::get_value<models::AccountSession>();
    const bool same_session = now_stored && now_stored->refresh_token() == stored->refresh_token() &&
                              now_stored->access_token() == stored->access_token() &&
                              now_stored->tavikaccountid() == stored->tavikaccountid();
    if (!same_session || identity::signed_out_stamp_set()) {
      log->info("session renewal: the session changed meanwhile; the renewed one is dropped");
      co_return false;
    }
    session::store_session(*result.merged, kSignedInStatus);
    accounts_api::dispatch_auth_updated();
  }
  co_return result.ok;
}

}  // namespace

veltra::Task<bool> ensure_fresh_session_async() {
  veltra::assert_main_thread("ensure_fresh_session_async");
  if (std::shared_ptr<RenewalFlight> running = *RENEWAL_IN_FLIGHT) {
    co_await running->done.wait();
    co_return running->ok;
  }
  FlightGuard guard{std::make_shared<RenewalFlight>()};
  *RENEWAL_IN_FLIGHT = guard.flight;
  guard.flight->ok = co_await renew_once();
  co_return guard.flight->ok;
}

veltra::Task<void> session_heartbeat_task() {
  for (;;) {
    co_await veltra::sleep(kSessionHeartbeatPeriod);
    co_await ensure_fresh_session_async();
  }
}

}  // namespace tavik::session_tasks
