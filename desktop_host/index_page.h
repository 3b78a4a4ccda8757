#pragma once
// The one HTML document the web view shows, and how the page runtime's
// scripts are spliced into it before it is served.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::desktop_host {

// The built-in page text: an empty mount element "main" and two marker
// comments. Its exact bytes are part of the page contract.
extern const std::string_view kIndexPageText;

// The texts of the page runtime, inserted whole into the module loader.
struct PageScripts {
  std::string interpreter_core;  // mutation interpreter core
  std::string native_bindings;   // desktop interpreter class (events, IPC)
  std::string eval_channel;      // the two-way channel of evaluated scripts
};

struct IndexPageParams {
  std::optional<std::string> index_page_override;
  std::optional<std::string> extra_head_markup;
  std::string mount_element_id = "main";
  bool headless = true;  // the window was hidden when its web view was built
};

// The scripts, the construction of window.interpreter, window.applyNativeEdits
// and the start-up handshake, as inserted before the first "</body>".
std::string module_loader_text(const PageScripts& scripts, const IndexPageParams& params);

// The served page: the override or the built-in text, the extra head markup
// before the first "</head>", the module loader before the first "</body>".
// A marker that is missing leaves its splice out.
std::string build_index_page(const PageScripts& scripts, const IndexPageParams& params);

}  // namespace tavik::desktop_host
