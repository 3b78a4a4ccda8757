/*
 * Keeps the latest drag event and the latest dragged files apart, so the files remain known after
 * later moves or a leave, and finds the full path for a name the page reports.
 */
#include "desktop_host/native_drag.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace tavik::desktop_host {

namespace {

bool ends_with_components(const std::filesystem::path& path, const std::filesystem::path& tail) {
  std::vector<std::filesystem::path> whole(path.begin(), path.end());
  std::vector<std::filesystem::path> end(tail.begin(), tail.end());
  // An empty report has no components; without this check it would match every path.
  if (end.empty() || end.size() > whole.size()) return false;
  return std::equal(end.rbegin(), end.rend(), whole.rbegin());
}

}  // namespace

bool record_native_drag(NativeDragState& state, NativeDragEvent event) {
  if (event.kind == NativeDragEvent::Kind::Enter || event.kind == NativeDragEvent::Kind::Drop) {
    // Copied before the event is moved from below. A drop without files also clears the list.
    state.paths = event.paths;
  }
  state.last_event = std::move(event);
  return false;
}

std::optional<std::string> match_dropped_file(const std::vector<std::string>& paths,
                                              std::string_view reported) {
  const std::filesystem::path tail(reported);
  for (const std::string& path : paths) {
    if (ends_with_components(path, tail)) return path;
  }
  return std::nullopt;
}

}  // namespace tavik::desktop_host
