#include "src/ui/app/app.h"

#include "client_store/store_ready.h"
#include "src/ui/app/app_shell.h"
#include "src/ui/app/wiring.h"
#include "src/ui/app_background/page_scripts/page_scripts.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

namespace {

constexpr const char* kLoadingScreen =
    "position: fixed; inset: 0; display: flex; align-items: center; justify-content: center; "
    "background: #1E1F22;";
constexpr const char* kLoadingText =
    "color: #B5BAC1; font-size: 15px; font-family: -apple-system, 'Segoe UI', Roboto, sans-serif;";

}  // namespace

veltra::Element App() { return WiredApp(AppProps{}); }

veltra::Element WiredApp(const AppProps& props) {
  using namespace veltra::html;
  auto ready = veltra::use_signal([] { return app_client_store::store_ready(); });
  veltra::use_hook([ready, props] {
    // The store's ready step, flush and watch loops and the chat-local
    // persistence loop are the wiring root's long-lived loops; the page
    // scripts follow them.
    wire_application(props.edges);
    veltra::spawn(page_scripts::install_sticky_bottom_js());
    veltra::spawn(page_scripts::install_lazy_embed_js());
    // The store's ready flag is not reactive; this task carries it into a signal.
    veltra::spawn([ready]() -> veltra::Task<void> {
      co_await app_client_store::wait_store_ready();
      ready.set(true);
    });
    return true;
  });

  if (!ready.read()) {
    return div({style(kLoadingScreen)}, div({style(kLoadingText)}, "Loading\u2026"));
  }
  return veltra::component(AppShell);
}

}  // namespace tavik::app
