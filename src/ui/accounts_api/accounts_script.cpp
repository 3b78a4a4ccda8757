/*
 * Evaluates scripts in the installed page and hands the evaluator's result to the awaiting caller.
 * Both awaiting forms answer "no page" at once when no document is installed; the one with a limit
 * races the result against a sleeping task that fails the channel. The notice of a changed sign-in
 * state is sent without waiting.
 */
#include "src/ui/accounts_api/accounts_script.h"

#include <memory>

#include "veltra/main_thread.h"
#include "veltra/spawn.h"

namespace tavik::accounts_api {

veltra::Task<veltra::EvalResult<nlohmann::json>> run_accounts_script(std::string script) {
  veltra::assert_main_thread("run_accounts_script");
  if (!veltra::DocumentInstallation::current()) co_return std::unexpected(veltra::EvalError{"no page"});
  std::shared_ptr<veltra::ScriptEvaluator> evaluator = veltra::evaluate(script);
  co_return co_await evaluator->result();
}

veltra::Task<veltra::EvalResult<nlohmann::json>> run_accounts_script(std::string script,
                                                                     veltra::Millis limit) {
  veltra::assert_main_thread("run_accounts_script");
  if (!veltra::DocumentInstallation::current()) co_return std::unexpected(veltra::EvalError{"no page"});
  std::shared_ptr<veltra::ScriptEvaluator> evaluator = veltra::evaluate(script);
  // Ends with this call: an answer in time cancels it.
  veltra::TaskScope deadline;
  // The task holds its own share of the evaluator. Once the limit passes, failing the channel ends
  // the wait below with "timed out".
  deadline.spawn([evaluator, limit]() -> veltra::Task<void> {
    co_await veltra::sleep(limit);
    evaluator->channel().fail("timed out");
  });
  co_return co_await evaluator->result();
}

std::string auth_updated_script() {
  return "try { window.dispatchEvent(new Event('app-auth-updated')); } catch (_) {}";
}

void dispatch_auth_updated() {
  veltra::assert_main_thread("dispatch_auth_updated");
  if (!veltra::DocumentInstallation::current()) return;
  veltra::evaluate(auth_updated_script());
}

}  // namespace tavik::accounts_api
