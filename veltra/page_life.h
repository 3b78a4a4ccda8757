#pragma once
// The page's life in this run. The host says each time a page starts: the
// first load, and every load after the web process ended (a crash) and the
// page came back empty. What keeps state in the page that the new page
// lacks (a script bound to an element, say) listens for the reloads and
// puts it back. Main thread only.

#include <cstdint>
#include <functional>

namespace veltra {

// The host: a page reported that it started.
void note_page_started();

// How many pages started in this run (0 before the first).
std::uint64_t page_starts();

// `listener` runs on every page start after the first, until forgotten.
// Returns the id that forgets it.
std::uint64_t listen_for_page_reloads(std::function<void()> listener);
void forget_page_reload_listener(std::uint64_t id);

namespace testing {
// No page started yet, nobody listening.
void reset_page_life();
}  // namespace testing

}  // namespace veltra
