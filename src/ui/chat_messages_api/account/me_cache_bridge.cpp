#include "src/ui/chat_messages_api/account/me_cache_bridge.h"

#include "src/ui/chat_messages_api/account/fetch_me.h"
#include "veltra/vdom/document.h"

namespace tavik::api {

namespace {

constexpr const char* kBridgeScript =
    "try { window.__app_refresh_me = function() { try { veltra.send(\"go\"); } catch (_) {} }; } catch (_) "
    "{}\n"
    "await new Promise(function() {});";

}  // namespace

veltra::Task<void> install_me_cache_bridge() {
  auto script = veltra::evaluate(kBridgeScript);
  while ((co_await script->recv()).has_value()) co_await fetch_me();
}

}  // namespace tavik::api
