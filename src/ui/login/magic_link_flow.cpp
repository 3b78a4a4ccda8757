/*
 * Starts an e-mail sign-in, then polls the accounts service until the attempt is settled or given
 * up. The start script's answer leaves a code and an attempt id in the local store; the flow reads
 * both back, shows the code and keeps its own copy of the id. Each poll answer passes through
 * land(), which writes the result to the store and signals, but only while the stored id still
 * equals that copy. Pending answers keep the loop going, while failures are counted and paused
 * between.
 */
#include "src/ui/login/magic_link_flow.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/ban_precheck.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/login/sign_in_answers.h"
#include "src/ui/login/sign_in_scripts.h"
#include "src/ui/login/sign_in_texts.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/time.h"

namespace tavik::login {
namespace {

constexpr std::string_view kAttemptKey = "app_magic_attempt_id";
constexpr std::string_view kPinKey = "app.magic_pin";

bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

// An absent key compares unequal to any attempt, so removing it stops a flow just as a newer id
// does.
bool still_ours(const std::string& attempt) { return load_magic_attempt_id() == attempt; }

// Leaves `waiting` alone, so a failed resend does not end a wait that was already showing.
void stop_with_error(const MagicLinkSignals& s, std::string message) {
  s.error.set(std::move(message));
  s.status.set("");
  s.code.set("");
  s.busy.set(false);
}

// The start answer: the code and the attempt are stored first, whatever the
// rest says. None when the answer is no AuthActionResult.
std::optional<AuthActionResult> take_start_answer(const nlohmann::json& answer) {
  if (answer.is_object()) {
    if (auto pin = answer.find("magic_pin"); pin != answer.end() && pin->is_string())
      local_store::put_string_value(kPinKey, pin->get_ref<const std::string&>());
    if (auto attempt = answer.find("attempt_id");
        attempt != answer.end() && attempt->is_string() && !attempt->get_ref<const std::string&>().empty())
      local_store::put_string_value(kAttemptKey, attempt->get_ref<const std::string&>());
  }
  return decode_auth_action_result(answer);
}

// Landed means the flow is over, which includes a ban and an expired link; Failed also covers
// unknown statuses and answers lacking what they need.
enum class PollOutcome { Landed, Pending, Failed };

// Acts on one poll answer that is still for our attempt.
PollOutcome land(const MagicPollResponse& poll, const MagicLinkSignals& s) {
  if (poll.status == "session") {
    // Nothing has been removed or stored yet, so an unusable session is simply polled for again.
    if (!poll.session || blank(poll.session->access_token())) return PollOutcome::Failed;
    app_client_store::remove_value("app_pending_signup");
    app_client_store::remove_value(kAttemptKey);
    // Cleared before the new session is stored, so that session cannot begin with the PIN pass of
    // an earlier sign-in.
    session::clear_login_pin_passed();
    session::store_session(*poll.session, kSignedInStatus);
    // Sent after the store is written, so whoever reacts to it reads the new session.
    accounts_api::dispatch_auth_updated();
    return PollOutcome::Landed;
  }
  if (poll.status == "pending_signup") {
    // Trimming serves only this test; the values are stored below exactly as received.
    if (blank(poll.pending_signup_token) || blank(poll.email)) return PollOutcome::Failed;
    app_client_store::remove_value(kAttemptKey);
    store_pending_signup(poll.pending_signup_token, poll.email, poll.display_name_hint);
    accounts_api::dispatch_auth_updated();
    return PollOutcome::Landed;
  }
  if (poll.status == "banned") {
    app_client_store::remove_value(kAttemptKey);
    std::string message = blank(poll.message) ? default_ban_message() : poll.message;
    std::optional<std::string> appeal;
    if (!blank(poll.appeal_token)) appeal = poll.appeal_token;
    // The notice names no account: the ban card shows the signed-out state.
    ui_flags::raise_banned_account_notice(std::move(message), std::move(appeal));
    s.waiting.set(false);
    s.code.set("");
    s.status.set("");
    return PollOutcome::Landed;
  }
  if (poll.status == "expired") {
    app_client_store::remove_value(kAttemptKey);
    s.waiting.set(false);
    s.code.set("");
    s.status.set("");
    s.error.set(std::string(kLinkExpired));
    return PollOutcome::Landed;
  }
  if (poll.status == "pending") return PollOutcome::Pending;
  return PollOutcome::Failed;
}

}  // namespace

std::optional<std::string> load_magic_attempt_id() { return local_store::get_string_value(kAttemptKey); }

std::string read_magic_pin() {
  std::string pin = local_store::get_string_value(kPinKey).value_or("");
  app_client_store::remove_value(kPinKey);
  return pin;
}

// Takes its arguments by value so that the coroutine holds them across its waits, after the caller
// has returned.
veltra::Task<void> wait_and_land_magic_link_async(std::string email, MagicLinkSignals signals) {
  auto precheck = co_await fetch_ban_precheck(email);
  co_await run_magic_link_flow(std::move(email), std::move(signals), std::move(precheck));
}

veltra::Task<void> run_magic_link_flow(std::string email, MagicLinkSignals s,
                                       std::optional<BanPrecheckResponse> precheck) {
  veltra::assert_main_thread("run_magic_link_flow");
  auto log = veltra::log::logger("login");
  if (precheck && precheck->banned()) {
    ui_flags::raise_banned_account_notice(precheck->message(), std::nullopt);
    s.status.set("");
    s.code.set("");
    s.busy.set(false);
    co_return;
  }

  auto started = co_await accounts_api::run_accounts_script(
      build_magic_link_start_script(api::accounts_url("/auth/start"), email));
  std::optional<AuthActionResult> result;
  if (!started) {
    // A fresh result has `ok` false, so both replacement messages go down the same error path as a
    // refusal by the service.
    result.emplace().message = "Could not start sign in.";
  } else {
    result = take_start_answer(*started);
    if (!result) result.emplace().message = "Could not read sign-in response.";
  }
  if (!result->ok) {
    stop_with_error(s, std::move(result->message));
    co_return;
  }
  s.code.set(read_magic_pin());
  // Has to be set before the loop, whose first check would otherwise end the flow at once.
  s.waiting.set(true);
  s.busy.set(false);
  s.status.set(std::move(result->message));

  // This copy is the flow's identity from here on; the stored key may change during any wait
  // below.
  const std::optional<std::string> attempt = load_magic_attempt_id();
  if (!attempt) co_return;
  int failures = 0;
  while (true) {
    if (!s.waiting.peek() || !still_ours(*attempt)) co_return;
    const std::int64_t poll_started = veltra::monotonic_ms();
    std::optional<MagicPollResponse> poll;
    auto answer = co_await accounts_api::run_accounts_script(
        build_magic_link_poll_script(api::accounts_url("/auth/poll"), *attempt));
    if (answer) poll = decode_magic_poll_response(*answer);
    // The key may have moved while the poll was held: that answer is not ours.
    PollOutcome outcome = PollOutcome::Failed;
    if (poll && still_ours(*attempt)) outcome = land(*poll, s);
    if (outcome == PollOutcome::Landed) co_return;
    if (outcome == PollOutcome::Pending) {
      failures = 0;
      const std::int64_t elapsed = veltra::monotonic_ms() - poll_started;
      // Tops the poll up to the spacing: an answer after 300 ms waits 700 more, one held for 1500
      // ms waits not at all.
      if (elapsed < kMinPollSpacingMs) co_await veltra::sleep(kMinPollSpacingMs - elapsed);
      continue;
    }
    // Counts before comparing, so with a limit of 40 the 41st failure in a row ends the flow,
    // without a further pause.
    if (++failures > kMaxFailedPolls) {
      log->info("magic link: giving up after {} failed polls", failures);
      co_return;
    }
    co_await veltra::sleep(kFailedPollPauseMs);
  }
}

}  // namespace tavik::login
