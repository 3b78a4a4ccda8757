#include "src/ui/app/app.h"

#include "client_store/store_ready.h"
#include "src/ui/app/wiring.h"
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
constexpr const char* kColumn =
    "position: fixed; inset: 0; display: flex; flex-direction: column; height: 100%; align-items: center; "
    "justify-content: center; "
    "background: #1E1F22; color: #F2F3F5; font-family: -apple-system, 'Segoe UI', Roboto, sans-serif;";

}  // namespace

veltra::Element App() { return WiredApp(AppProps{}); }

veltra::Element WiredApp(const AppProps& props) {
  using namespace veltra::html;
  auto ready = veltra::use_signal([] { return app_client_store::store_ready(); });
  veltra::use_hook([ready, props] {
    wire_application(props.edges);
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
  // Stands where the application shell will be.
  return div({style(kColumn)}, div({style("font-size: 20px; font-weight: 600;")}, "Tavik Chat"));
}

}  // namespace tavik::app
