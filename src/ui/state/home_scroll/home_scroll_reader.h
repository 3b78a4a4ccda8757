#pragma once
// Reads where the Home list is scrolled from the page (page/
// home_scroll_reader.js) and keeps it as the return offset. Main thread only.

#include "veltra/task.h"

namespace tavik::home_scroll {

// The scrollTop of #chat-messages-scroll, stored with
// save_home_scroll_return; an empty or non-numeric answer, or a failed
// script, stores nothing and keeps the earlier offset. Whoever leaves Home
// awaits it first.
veltra::Task<void> save_home_scroll_from_page();

}  // namespace tavik::home_scroll
