#pragma once
// The host's run with the client store around it: the program and the
// end-to-end fixture start and end the store the same way.

#include <string_view>

#include "desktop_host/host.h"

namespace tavik::desktop_host {

// The program's database.
inline constexpr std::string_view kStoreDatabaseName = "app-chat-store";

// Names the database and starts reading it on the blocking pool, so that the
// rows are loaded while GTK and the web view start; the root's hydration takes
// them. Main thread; before run_host_with_store, once this process is the
// program's only instance.
void begin_reading_store();

// Opens the client store under kStoreDatabaseName, runs the host, then writes
// the store's last changes (with the flush hooks, such as the chat caches')
// and closes the database. The root starts the store's tasks. Returns
// run_host's exit code. Main thread only; gtk_init must have run.
int run_host_with_store(RootFactory make_root, Config config);

}  // namespace tavik::desktop_host
