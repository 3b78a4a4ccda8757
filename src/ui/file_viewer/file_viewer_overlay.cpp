#include "src/ui/file_viewer/file_viewer_overlay.h"

namespace tavik::file_viewer {

veltra::Element FileViewerOverlay() { return veltra::empty(); }

}  // namespace tavik::file_viewer
