#pragma once
// Where the web engine paints. Without a GPU device its GPU painting runs on
// Mesa's software rasterizer, which compiles a shader for each kind of
// drawing the first time a page uses it: on a fresh profile the first screen
// then takes over a second to appear. Painting on the CPU shows it at once.

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavik::desktop_host {

// The engine's switch for painting on the CPU, read by each web process.
inline constexpr const char* kCpuPaintingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// Whether to turn CPU painting on: never over a choice the environment made
// (`chosen`, the variable's value when set), else when `dri_folder` holds no
// render node ("renderD…").
bool paint_on_cpu(std::optional<std::string_view> chosen, const std::filesystem::path& dri_folder);

// Turns CPU painting on for the web processes this program starts when
// paint_on_cpu says so for /dev/dri. It changes the environment: call it
// before any other thread starts.
void choose_paint_mode();

}  // namespace tavik::desktop_host
