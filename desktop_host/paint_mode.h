#pragma once
// Where the web engine paints and whether it composites the page's layers.
// Without a GPU device its GPU painting runs on Mesa's software rasterizer,
// which compiles a shader for each kind of drawing the first time a page
// uses it: on a fresh profile the first screen then takes over a second to
// appear. Painting on the CPU shows it at once. Compositing on that software
// rasterizer costs more than it saves: with a call's two video tiles redrawn
// fifteen times a second each, the web process takes over half a core,
// where painting the page straight into the window takes a fifth of one
// (bench/README.md, bench_call_drawing.py).

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavik::desktop_host {

// The engine's switch for painting on the CPU, read by each web process.
inline constexpr const char* kCpuPaintingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
// Our own switch for compositing: "always" or "never", as the engine's
// hardware acceleration policy names them, or "engine" for the engine's own
// default. Set, it stands on any machine (benchmarks compare the modes).
inline constexpr const char* kCompositingVariable = "TAVIK_WEB_COMPOSITING";

enum class Compositing : unsigned char {
  EngineDefault,  // the engine decides (composited, on a GPU)
  Always,
  Never,
};

struct PaintMode {
  bool cpu_painting = false;
  Compositing compositing = Compositing::EngineDefault;
};

// Whether `dri_folder` holds a render node ("renderD…"): a GPU the engine can
// draw with.
bool has_render_node(const std::filesystem::path& dri_folder);

// Whether to turn CPU painting on: never over a choice the environment made
// (`chosen`, the variable's value when set), else when there is no GPU.
bool paint_on_cpu(std::optional<std::string_view> chosen, bool gpu);

// How to composite: the environment's choice (`chosen`, kCompositingVariable's
// value) when it names one, else never without a GPU, else the engine's own.
Compositing compositing_for(std::optional<std::string_view> chosen, bool gpu);

// Chooses both for /dev/dri and turns CPU painting on for the web processes
// this program starts when paint_on_cpu says so. It changes the environment:
// call it before any other thread starts. The host applies `compositing` to
// the web view's settings.
PaintMode choose_paint_mode();

}  // namespace tavik::desktop_host
