#pragma once
// App: the root of the component tree. It wires the application once (the
// services, hooks and long-lived loops, among them the client store's
// tasks), installs the root's page scripts, shows "Loading…" until the
// store is ready, and then only the shell (AppShell), for the life of the
// page.

#include "src/ui/app/wiring.h"
#include "veltra/vdom/element.h"

namespace tavik::app {

// The program's root: wired with the real edges.
veltra::Element App();

struct AppProps {
  WiringEdges edges;
  // Wired once at mount; later props do not re-wire.
  bool operator==(const AppProps&) const { return true; }
};

// The same root with the edges given (tests pass fakes).
veltra::Element WiredApp(const AppProps& props);

}  // namespace tavik::app
