#pragma once
// Launching the host: one window with one web view showing the index page,
// driven by a component tree, on the GLib main loop of the main thread.

#include <functional>
#include <memory>

#include "desktop_host/config.h"
#include "desktop_host/window_root.h"

namespace tavik::desktop_host {

// Makes the component tree of the window (main thread, once the loop runs).
using RootFactory = std::function<std::unique_ptr<WindowRoot>()>;

// Builds the window hidden, shows it once the page has reported "initialize"
// and received its first batch, and runs the loop until the last window is
// gone, then ends every task still alive (veltra::end_all_tasks). Returns
// the loop's exit code (0 when the window was closed). Main thread only;
// gtk_init must have run.
int run_host(RootFactory make_root, Config config);

}  // namespace tavik::desktop_host
