#include "desktop_host/browser.h"

#include <gio/gio.h>

#include "desktop_host/mailto_link.h"

namespace tavik::desktop_host {

std::expected<void, std::string> open_in_default_browser(const std::string& url) {
  const std::string handed_over = mailto_with_usual_fields(url);
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(handed_over.c_str(), nullptr, &error)) return {};
  std::string why = error != nullptr ? error->message : "no handler";
  if (error != nullptr) g_error_free(error);
  return std::unexpected(why);
}

}  // namespace tavik::desktop_host
