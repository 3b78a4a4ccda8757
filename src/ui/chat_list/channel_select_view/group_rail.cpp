/*
 * Keeps the rail's order in the view's own rows, apart from the stored order in USER_GROUPS, and
 * draws the rail and its menu from them. Changes to USER_GROUPS are merged into the rows without
 * disturbing the order already on screen, while a move from the menu is applied to both lists. The
 * tiles and the menu meet in the rail_menu signal: a context click on a tile puts the group's id
 * there, and closing or moving empties it.
 */
#include "src/ui/chat_list/channel_select_view/group_rail.h"

#include <algorithm>
#include <utility>

#include "src/ui/components/overlay.h"
#include "src/ui/groups_api/group_lists.h"
#include "veltra/vdom/html.h"

namespace tavik::channel_select_view {

namespace {

using veltra::Element;

constexpr const char* kRail =
    "width: 58px; flex-shrink: 0; background: var(--tc-bg-secondary); overflow-y: auto; display: flex; "
    "flex-direction: column; align-items: center; gap: 8px; padding: 12px 0;";
constexpr const char* kBack =
    "width: 42px; height: 42px; border: none; border-radius: 14px; background: transparent; color: "
    "var(--tc-text-primary); font-size: 20px; cursor: pointer;";
constexpr const char* kDivider =
    "width: 32px; height: 2px; border-radius: 1px; background: #C4C9CE; flex-shrink: 0;";
// The relative position is what the bar's absolute offsets are measured from.
constexpr const char* kTileSlot = "position: relative; flex-shrink: 0;";
constexpr const char* kTileCurrent =
    "width: 42px; height: 42px; border-radius: 14px; background: #8e8e93; opacity: 1; display: flex; "
    "align-items: center; justify-content: center; color: white; font-size: 15px; font-weight: 600; cursor: "
    "pointer; overflow: hidden; background-size: cover; background-position: center;";
constexpr const char* kTileOther =
    "width: 42px; height: 42px; border-radius: 14px; background: #3F4147; opacity: 0.85; filter: "
    "grayscale(1); "
    "display: flex; align-items: center; justify-content: center; color: white; font-size: 15px; "
    "font-weight: "
    "600; cursor: pointer; overflow: hidden; background-size: cover; background-position: center;";
// The slot is as wide as its 42px tile and centred in the 58px rail, which leaves 8px on each
// side; at -7px the bar starts 1px from the rail's edge. Vertically, 5 + 32 + 5 fills the 42px
// tile.
constexpr const char* kBar =
    "position: absolute; left: -7px; top: 5px; width: 4px; height: 32px; border-radius: 0 4px 4px 0; "
    "background: var(--tc-text-primary);";
constexpr components::OverlayLook kMenuBackdrop{
    .z_index = 999, .backdrop = "rgba(0,0,0,0.4)", .padding = "0"};
constexpr const char* kMenuCard =
    "width: 280px; border-radius: 14px; background: var(--tc-bg-primary); padding: 12px 0; color: "
    "var(--tc-text-primary);";
constexpr const char* kMenuTitle = "font-size: 15px; font-weight: 700; padding: 4px 16px 10px;";
constexpr const char* kMenuRow = "padding: 10px 16px; font-size: 15px; cursor: pointer;";
constexpr const char* kMenuRowOff =
    "padding: 10px 16px; font-size: 15px; cursor: not-allowed; opacity: 0.45;";

// Takes the first character of up to two words parted by spaces: "Garden Club" gives "GC",
// "garden" gives "G". A word that starts with a non-ASCII character adds nothing, and the range
// check also keeps negative char values away from toupper. An empty name gives an empty label.
std::string initials_of(const std::string& name) {
  std::string out;
  bool start = true;
  for (char c : name) {
    if (c == ' ') {
      start = true;
      continue;
    }
    if (start && out.size() < 2 && static_cast<unsigned char>(c) < 0x80)
      out += static_cast<char>(std::toupper(c));
    start = false;
  }
  return out;
}

}  // namespace

std::optional<std::vector<RailRow>> rail_rows_after(const std::vector<RailRow>& current) {
  std::vector<RailRow> next;
  for (const wire::UserGroupRecord& g : groups_api::USER_GROUPS.read()) next.push_back({g.id(), g.name()});
  // A group not on the rail yet gets the place one past the end, so it sorts after the known ones.
  auto place = [&](const RailRow& row) {
    auto it = std::ranges::find(current, row.group_id, &RailRow::group_id);
    return it == current.end() ? current.size() : static_cast<std::size_t>(it - current.begin());
  };
  // New groups share one place, and the stable sort keeps them in stored order. With g-a, g-b on
  // the rail and g-new, g-b, g-a stored, the places are 2, 1, 0 and the result is g-a, g-b, g-new.
  std::ranges::stable_sort(next, [&](const RailRow& a, const RailRow& b) { return place(a) < place(b); });
  const bool same = std::ranges::equal(
      next, current, [](const RailRow& a, const RailRow& b) { return a.group_id == b.group_id; });
  if (same) return std::nullopt;
  return next;
}

void follow_user_groups(veltra::Signal<std::vector<RailRow>> rows) {
  // The rows are peeked, not read, so that setting them here does not run the effect again.
  if (auto next = rail_rows_after(rows.peek())) rows.set(std::move(*next));
}

void move_rail_group(veltra::Signal<std::vector<RailRow>> rows, const std::string& group_id, int delta) {
  rows.with_mut([&](std::vector<RailRow>& list) {
    auto it = std::ranges::find(list, group_id, &RailRow::group_id);
    // Leaves the lambda only; the stored list below is still handled for a group that is not on
    // the rail.
    if (it == list.end()) return;
    const auto i = it - list.begin();
    const auto t = i + delta;
    // A move past either end changes nothing: index 0 with delta -1 gives -1.
    if (t < 0 || t >= static_cast<std::ptrdiff_t>(list.size())) return;
    std::swap(list[i], list[t]);
  });
  std::vector<wire::UserGroupRecord> groups = groups_api::USER_GROUPS.peek();
  auto it = std::ranges::find(groups, group_id, &wire::UserGroupRecord::id);
  // The index is looked up again because the two orders can differ. A group third on the rail but
  // first in USER_GROUPS moves up on the rail and stays where it is in the stored list.
  if (it != groups.end()) {
    const auto i = it - groups.begin();
    const auto t = i + delta;
    if (t >= 0 && t < static_cast<std::ptrdiff_t>(groups.size())) std::swap(groups[i], groups[t]);
  }
  // Saving comes before the set, which moves the list away.
  groups_api::save_user_groups(groups);
  groups_api::USER_GROUPS.set(std::move(groups));
}

Element group_rail(const RailInput& in) {
  using namespace veltra::html;
  const auto& photos = groups_api::GROUP_PHOTOS.read();
  std::vector<Element> tiles;
  for (const RailRow& row : in.state.rail_rows.read()) {
    const bool current = row.group_id == in.current_group;
    std::string css = current ? kTileCurrent : kTileOther;
    std::string label = initials_of(row.group_name);
    // An empty address counts as no photo, and the tile keeps its initials.
    if (auto it = photos.find(row.group_id); it != photos.end() && !it->second.empty()) {
      // Photo addresses come from the service: only https pictures are shown.
      if (it->second.starts_with("https://") && it->second.find_first_of("\"'()\\ ") == std::string::npos) {
        // The address goes into a quoted url() inside the style text. The check above turns away
        // quotes, brackets, backslashes and spaces, which could end that string early.
        css += " background-image: url(\"" + it->second + "\");";
        // Without this the initials would be drawn over the picture.
        label.clear();
      }
    }
    // Keyed by group id, so a tile stays tied to its group when the order changes.
    tiles.push_back(div({veltra::html::key(row.group_id), style(kTileSlot)},
                        current ? div({style(kBar)}) : veltra::empty(),
                        div({class_(current ? "rail-tile rail-tile-current" : "rail-tile"),
                             attr("data-group-id", row.group_id), attr("title", row.group_name), style(css),
                             on_click([in, row] { in.on_select_group(row.group_id, row.group_name); }),
                             on_contextmenu([in, row](veltra::MouseEvent& e) {
                               e.prevent_default();
                               in.state.rail_menu.set(row.group_id);
                             })},
                            label)));
  }
  return div(
      {class_("group-rail"), style(kRail)},
      button({class_("rail-back"), style(kBack), attr("title", "Back"), on_click([in] { in.on_back(); })},
             "‹"),
      div({style(kDivider)}), veltra::fragment(std::move(tiles)));
}

Element rail_menu(const ViewState& state, const std::string& /*current_group*/) {
  using namespace veltra::html;
  const auto open = state.rail_menu.read();
  if (!open) return veltra::empty();
  // The id stands in as the title if the group has left the rail while its menu is open.
  std::string name = *open;
  for (const RailRow& row : state.rail_rows.read())
    if (row.group_id == *open) name = row.group_name;
  auto close = [state] { state.rail_menu.set(std::nullopt); };
  // Holds its own copy of the id, so emptying the signal does not affect the move. The menu closes
  // even when the group could not move.
  auto move = [state, group = *open](int delta) {
    move_rail_group(state.rail_rows, group, delta);
    state.rail_menu.set(std::nullopt);
  };
  return components::overlay(
      {.name = "rail-menu",
       .look = kMenuBackdrop,
       .on_close = close,
       .card_style = kMenuCard,
       .backdrop_id = "rail-menu"},
      {div({style(kMenuTitle)}, name),
       div({class_("rail-move-up"), style(kMenuRow), on_click([move] { move(-1); })}, "Move Up"),
       div({class_("rail-move-down"), style(kMenuRow), on_click([move] { move(+1); })}, "Move Down"),
       div({style(kMenuRowOff)}, "Block DM from Group (coming soon)")});
}

}  // namespace tavik::channel_select_view
