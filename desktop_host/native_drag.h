#pragma once
// The web view's native drag and drop, as the "__events" channel needs it:
// the page knows dropped files by name only, so a drop's files get their
// full paths from the latest native drag that carried files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::desktop_host {

struct NativeDragEvent {
  enum class Kind { Enter, Over, Drop, Leave };
  Kind kind = Kind::Over;
  std::vector<std::string> paths;  // Enter and Drop: the dragged files
  double x = 0, y = 0;             // in the web view
};

struct NativeDragState {
  std::optional<NativeDragEvent> last_event;
  // The files of the latest Enter or Drop; kept until the next one.
  std::vector<std::string> paths;
};

// Enter and Drop replace the recorded paths; Over and Leave keep them.
// Answers false: the web view keeps its own handling of the drag.
bool record_native_drag(NativeDragState& state, NativeDragEvent event);

// The first of `paths` that ends with `reported`, compared by whole path
// components from the end ("b.txt" ends "/x/b.txt", not "/x/ab.txt"); none
// for an empty report or when nothing matches.
std::optional<std::string> match_dropped_file(const std::vector<std::string>& paths,
                                              std::string_view reported);

}  // namespace tavik::desktop_host
