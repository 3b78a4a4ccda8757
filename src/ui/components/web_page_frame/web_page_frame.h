#pragma once
// A web page in a frame, or a line saying it cannot be shown. The frame
// shows at once; meanwhile the page is asked for natively (a GET through the
// shared client whose answer is read no further than its status), and a page
// that does not answer with a 2xx status, or an address the page may not
// load, shows the error line in the frame's place. A new address mounts
// afresh (callers key it by the address). Main thread only.

#include <string>

#include "veltra/task.h"
#include "veltra/vdom/element.h"

namespace tavik::components {

inline constexpr std::string_view kWebPageError =
    "This page couldn't be loaded. Check your connection and try again.";

struct WebPageFrameProps {
  std::string url;
  std::string title;
  bool operator==(const WebPageFrameProps&) const = default;
};

veltra::Element WebPageFrame(const WebPageFrameProps& props);

// Whether `url` answers a GET with a 2xx status (redirects followed); false
// for a transport failure or any other status. Nothing past the status is
// read.
veltra::Task<bool> web_page_answers(std::string url);

}  // namespace tavik::components
