#include "desktop_host/browser.h"

#include <gio/gio.h>

#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

std::expected<void, std::string> open_in_default_browser(const std::string& url) {
  veltra::GErrorPtr error;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, veltra::out(error))) return {};
  return std::unexpected(std::string(error != nullptr ? error->message : "no handler"));
}

}  // namespace tavik::desktop_host
