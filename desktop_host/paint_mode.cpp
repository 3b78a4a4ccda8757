/*
 * Decides from the environment and the GPU device folder how the web engine paints and composites,
 * with the decisions kept as pure functions of their inputs.
 */
#include "desktop_host/paint_mode.h"

#include <glib.h>

#include <system_error>

namespace tavik::desktop_host {

namespace {

std::optional<std::string_view> environment(const char* name) {
  const char* value = g_getenv(name);
  return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
}

}  // namespace

bool has_render_node(const std::filesystem::path& dri_folder) {
  // With the error code, a missing or unreadable folder ends the loop and counts as no GPU instead
  // of throwing.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dri_folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool paint_on_cpu(std::optional<std::string_view> chosen, bool gpu) { return !chosen && !gpu; }

// An unset, empty or unknown value matches no word and falls to the last line: "ALWAYS" without a
// GPU gives Never.
Compositing compositing_for(std::optional<std::string_view> chosen, bool gpu) {
  if (chosen == "always") return Compositing::Always;
  if (chosen == "never") return Compositing::Never;
  if (chosen == "engine") return Compositing::EngineDefault;
  return gpu ? Compositing::EngineDefault : Compositing::Never;
}

PaintMode choose_paint_mode() {
  const bool gpu = has_render_node("/dev/dri");
  PaintMode mode{paint_on_cpu(environment(kCpuPaintingVariable), gpu),
                 compositing_for(environment(kCompositingVariable), gpu)};
  // FALSE leaves an existing value in place.
  if (mode.cpu_painting) g_setenv(kCpuPaintingVariable, "1", FALSE);
  return mode;
}

}  // namespace tavik::desktop_host
