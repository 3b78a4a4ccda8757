#pragma once
// The window of rows an archive screen draws: the first `page` of them, a
// page more each time a scroll comes within `margin` pixels of the window's
// end, so what the screen renders does not grow with what it lists (the
// messages of one archive, the archives of one source). Main thread only.

#include <cstddef>

#include "veltra/vdom/event_data.h"

namespace tavik::archive_views {

// How many rows are drawn and the latch that makes one approach to the end
// add one page, not one per scroll report.
struct ArchiveWindow {
  std::size_t limit = 0;
  bool near_end = false;
  bool operator==(const ArchiveWindow&) const = default;
};

inline ArchiveWindow window_on_scroll(ArchiveWindow window, const veltra::ScrollEvent& e, std::size_t page,
                                      double margin) {
  const bool near_end = e.scroll_top + e.client_height >= e.scroll_height - margin;
  if (near_end && !window.near_end) window.limit += page;
  window.near_end = near_end;
  return window;
}

}  // namespace tavik::archive_views
