/*
 * Carries callback URLs from a page event to the pending signal: the script sends each one over
 * its channel, and a coroutine receives them in turn.
 */
#include "src/oauth_deeplink/oauth_callback_listener.h"

#include "veltra/vdom/document.h"

namespace tavik::oauth_deeplink {

// The flag on window makes a second run in the same page return before it adds another listener.
const std::string_view kOAuthCallbackListenerScript = R"js(
if (window.__app_oauth_listener_installed) return;
window.__app_oauth_listener_installed = true;
window.addEventListener("app:oauth-callback-url", (e) => {
  try {
    const url = e && e.detail && e.detail.url ? String(e.detail.url) : "";
    if (url) veltra.send(url);
  } catch (_) {}
});
)js";

veltra::Task<void> install_oauth_callback_listener(veltra::Signal<std::string> pending_oauth_callback_url) {
  // The script returns at once; its channel lives on in the event listener.
  std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(kOAuthCallbackListenerScript);
  for (;;) {
    auto value = co_await script->recv();
    // A closed channel or a value that is not text ends the task for good.
    if (!value || !value->is_string()) co_return;
    std::string url = value->get<std::string>();
    if (!url.empty()) pending_oauth_callback_url.set(std::move(url));
  }
}

}  // namespace tavik::oauth_deeplink
