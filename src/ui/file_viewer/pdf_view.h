#pragma once
// Where the viewer's PDF frame points. The engine's own PDF viewer shows
// nothing inside a frame here, so a PDF (or an office file converted to one)
// shows in a page of ours: pdf_page/ over pdf.js and its viewer parts,
// copied into Resources/pdfjs/ by the host's build. That page fetches the
// file from the URL in its "file" parameter and shows the pages with their
// text (selectable, searchable), links, zoom and a page bar.
//
// The page runs on an origin of its own ("veltra://pdf-viewer", which the
// host serves from Resources/pdfjs/ only), so a flaw in the PDF renderer
// cannot act as the window's page.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::file_viewer {

// The viewer page, on its own origin.
inline constexpr std::string_view kPdfViewerPage = "veltra://pdf-viewer/viewer.html";
// The frame's powers: its own scripts and origin (pdf.js's module worker
// needs both), and popups, which the host never opens: a link of the
// document meant for a new window goes to the browser, as every link does.
inline constexpr std::string_view kPdfFrameSandbox = "allow-scripts allow-same-origin allow-popups";

// The frame's address for the PDF at `url`: the viewer page with
// "?file=" and the URL percent-encoded. None unless `url` is an https
// address that may go into a `src`.
std::optional<std::string> pdf_viewer_address(std::string_view url);

}  // namespace tavik::file_viewer
