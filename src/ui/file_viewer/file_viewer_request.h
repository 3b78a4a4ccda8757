#pragma once
// The file open in the viewer. Any screen opens one with open_file_viewer;
// the one FileViewerOverlay follows FILE_VIEWER_REQUEST. The request is
// per-account state: the sign-out reset of the global signals empties it.

#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::file_viewer {

struct FileViewerRequest {
  std::string url;   // the file's network URL
  std::string mime;  // as the attachment recorded it; may be empty
  std::string name;  // as the sender gave it: the header and the download's name
  bool operator==(const FileViewerRequest&) const = default;
};

// Empty while the viewer is closed.
inline veltra::GlobalSignal<std::optional<FileViewerRequest>> FILE_VIEWER_REQUEST{
    [] { return std::optional<FileViewerRequest>{}; }};

// Shows the file, replacing any file shown now.
void open_file_viewer(std::string_view url, std::string_view mime, std::string_view name);
void close_file_viewer();

}  // namespace tavik::file_viewer
