/*
 * Writes the viewer's one signal: opening stores a request made of copies, closing stores an empty
 * one.
 */
#include "src/ui/file_viewer/file_viewer_request.h"

namespace tavik::file_viewer {

void open_file_viewer(std::string_view url, std::string_view mime, std::string_view name) {
  FILE_VIEWER_REQUEST.set(FileViewerRequest{std::string(url), std::string(mime), std::string(name)});
}

void close_file_viewer() { FILE_VIEWER_REQUEST.set(std::nullopt); }

}  // namespace tavik::file_viewer
