#pragma once
// FileViewerOverlay: the file opened with open_file_viewer, over the whole
// window, with a whole-file download and a close button. Renders nothing
// while FILE_VIEWER_REQUEST is empty. Mounted once, by the overlay layer.
//
// The body shows one view (file_kind.h): the picture from the media cache,
// an office file converted to PDF by the chat API, the PDF in a frame of
// our PDF page (pdf_view.h), an
// archive's entries (each downloadable), a document's text or tables, or
// the message that no preview exists. Three resources follow the request
// and ask the page scripts (viewer_tasks.h); the one whose kind matches does
// the work, the other two resolve at once to "not applicable".

#include "veltra/vdom/element.h"

namespace tavik::file_viewer {

veltra::Element FileViewerOverlay();

}  // namespace tavik::file_viewer
