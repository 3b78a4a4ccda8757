#pragma once
// Where the viewer's PDF frame points. The engine's own PDF viewer shows
// nothing inside a frame here, so a PDF (or an office file converted to one)
// shows in a page of ours served beside the window's page: pdf_page/ over
// pdf.js, copied into Resources/pdfjs/ by the host's build. That page
// fetches the file from the URL in its "file" parameter and draws the pages.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::file_viewer {

// The viewer page, on the window's page origin.
inline constexpr std::string_view kPdfViewerPage = "/pdfjs/viewer.html";

// The frame's address for the PDF at `url`: the viewer page with
// "?file=" and the URL percent-encoded. None unless `url` is an https
// address that may go into a `src`.
std::optional<std::string> pdf_viewer_address(std::string_view url);

}  // namespace tavik::file_viewer
