#pragma once
// The chat view's page scripts for scrolling and the composer's height
// (page/*.js, embedded). All but the Home scroll reader are fire-and-forget:
// one whose element is missing does nothing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/task.h"

namespace tavik::chat_view {

// The composer grows with its text up to 220 px; guarded by a window flag,
// so evaluating it again in the same page does nothing.
void install_composer_autosize();

// Pins the message list to its bottom after two frames, unless the reader
// is 80 px or more up in a chat already pinned once.
void run_bottom_pin();

// The Home view's pin: the stored return offset, consumed (removed before
// the scroll); without one, the bottom.
void run_home_bottom_pin();

// Scrolls the row of message `target` (local or server id) into view and
// tints it, looking for it again every 50 ms up to 20 times.
void run_scroll_to_target(std::uint64_t target);

// Reads the Home list's scroll offset from the page and stores it as the
// return offset; an empty or unreadable answer, or a failed script, stores
// nothing. The shell awaits it before it leaves Home.
veltra::Task<void> save_home_scroll_from_page();

// The texts evaluated, for tests: the offset only when finite, else null.
std::string home_scroll_restore_script(std::optional<double> saved_offset);
std::string scroll_to_target_script(std::uint64_t target);

}  // namespace tavik::chat_view
