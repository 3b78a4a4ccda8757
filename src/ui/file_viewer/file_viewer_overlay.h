#pragma once
// FileViewerOverlay: shows a file opened in the viewer above every screen.
// Nothing opens files yet, so it renders nothing.

#include "veltra/vdom/element.h"

namespace tavik::file_viewer {

veltra::Element FileViewerOverlay();

}  // namespace tavik::file_viewer
