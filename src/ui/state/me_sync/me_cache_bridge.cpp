/*
 * Serves the page's asks one at a time: the next message is received only after the running
 * sync_me has finished, whether or not it succeeded.
 */
#include "src/ui/state/me_sync/me_cache_bridge.h"

#include "src/ui/state/me_sync/me_sync.h"
#include "veltra/vdom/document.h"

namespace tavik::me_sync {

namespace {

// The final promise never settles, which keeps the script and its channel alive for later calls.
constexpr const char* kBridgeScript =
    "try { window.__app_refresh_me = function() { try { veltra.send(\"go\"); } catch (_) {} }; } catch (_) "
    "{}\n"
    "await new Promise(function() {});";

}  // namespace

veltra::Task<void> install_me_cache_bridge() {
  auto script = veltra::evaluate(kBridgeScript);
  while ((co_await script->recv()).has_value()) co_await sync_me();
}

}  // namespace tavik::me_sync
