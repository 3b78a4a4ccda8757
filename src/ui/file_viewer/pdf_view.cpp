/*
 * Turns an allowed https URL into the viewer page's address, encoded so that the URL's own `&`
 * stays inside `file`.
 */
#include "src/ui/file_viewer/pdf_view.h"

#include "src/models/percent_encode.h"
#include "veltra/vdom/url_check.h"

namespace tavik::file_viewer {

std::optional<std::string> pdf_viewer_address(std::string_view url) {
  if (!url.starts_with("https://") || !veltra::is_allowed_url(url)) return std::nullopt;
  return std::string(kPdfViewerPage) + "?file=" + models::percent_encode_value(url);
}

}  // namespace tavik::file_viewer
