/*
 * Passes a URL through mailto_with_usual_fields, hands the result to the desktop's default handler
 * by way of GIO, and reports failure as text.
 */
#include "desktop_host/browser.h"

#include <gio/gio.h>

#include "desktop_host/mailto_link.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

std::expected<void, std::string> open_in_default_browser(const std::string& url) {
  const std::string handed_over = mailto_with_usual_fields(url);
  veltra::GErrorPtr error;
  if (g_app_info_launch_default_for_uri(handed_over.c_str(), nullptr, veltra::out(error))) return {};
  // The fallback text covers a failure that set no GError.
  return std::unexpected(std::string(error != nullptr ? error->message : "no handler"));
}

}  // namespace tavik::desktop_host
