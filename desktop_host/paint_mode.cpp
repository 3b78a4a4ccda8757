#include "desktop_host/paint_mode.h"

#include <glib.h>

#include <system_error>

namespace tavik::desktop_host {

bool paint_on_cpu(std::optional<std::string_view> chosen, const std::filesystem::path& dri_folder) {
  if (chosen) return false;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dri_folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with("renderD")) return false;
  }
  return true;
}

void choose_paint_mode() {
  const char* chosen = g_getenv(kCpuPaintingVariable);
  if (paint_on_cpu(chosen != nullptr ? std::optional<std::string_view>(chosen) : std::nullopt, "/dev/dri")) {
    g_setenv(kCpuPaintingVariable, "1", FALSE);
  }
}

}  // namespace tavik::desktop_host
