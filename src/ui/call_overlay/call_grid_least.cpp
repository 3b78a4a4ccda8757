/*
 * Draws one tile for each entry of the participant list, in list order and without seats, on a
 * grid whose column count follows the number of tiles. It reads the list signal itself and takes
 * only the call mode from its caller.
 */
#include "src/ui/call_overlay/call_grid_least.h"

#include <string>
#include <vector>

#include "veltra/vdom/html.h"

namespace tavik::call_overlay {

namespace {

constexpr const char* kGrid =
    "display: grid; flex: 1; min-height: 0; gap: 4px; padding: 4px; box-sizing: border-box; width: 100%; "
    "grid-auto-rows: 1fr;";
constexpr const char* kTile =
    "position: relative; min-height: 0; overflow: hidden; border-radius: 10px; background: #1e1f22;";
constexpr const char* kMedia = "position: absolute; inset: 0; width: 100%; height: 100%; object-fit: cover;";
constexpr const char* kName =
    "position: absolute; left: 8px; bottom: 6px; max-width: calc(100% - 16px); font-size: 12px; "
    "font-weight: 600; color: #fff; text-shadow: 0 1px 2px rgba(0,0,0,0.8);";

// Up to 2 tiles stack in one column, 3 or 4 use two, 5 to 9 use three, and 10 or more use four.
// Rows are left to the grid's automatic rows: 5 tiles give three columns and two rows.
std::string grid_columns(std::size_t count) {
  const std::size_t columns = count <= 2 ? 1 : (count <= 4 ? 2 : (count <= 9 ? 3 : 4));
  return "grid-template-columns: repeat(" + std::to_string(columns) + ", 1fr);";
}

}  // namespace

veltra::Element CallGridLeast(const calls::CallMode& mode) {
  using namespace veltra::html;
  const auto& tiles = calls::CALL_PARTICIPANTS.read();
  std::vector<veltra::Element> out;
  out.reserve(tiles.size());
  for (const calls::CallParticipant& tile : tiles) {
    // Hiding by visibility keeps the video and canvas in the page with their ids and size, so the
    // tile's dark background shows in their place.
    const bool show_video = calls::is_video_mode(mode) && !tile.camera_off;
    // The element id serves as the key, the tile marker and the video's id, so ids have to differ
    // between participants.
    out.push_back(div({key(tile.element_id), attr("data-call-tile", tile.element_id), style(kTile)},
                      video({id(tile.element_id), bool_attr("autoplay", true), bool_attr("playsinline", true),
                             bool_attr("muted", tile.is_self),
                             style(std::string(kMedia) + (show_video ? "" : " visibility: hidden;"))}),
                      canvas({id(tile.element_id + "-frame"),
                              style(std::string(kMedia) + (show_video ? "" : " visibility: hidden;"))}),
                      div({class_("tc-nowrap-ellipsis"), style(kName)}, tile.display_name)));
  }
  return div({attr("data-app-test", "call-grid"), style(std::string(kGrid) + grid_columns(tiles.size()))},
             std::move(out));
}

}  // namespace tavik::call_overlay
