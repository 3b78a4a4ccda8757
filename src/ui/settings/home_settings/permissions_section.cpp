/*
 * Builds the permissions card from two sources: the fixed table kPermissionKinds decides which
 * rows exist and in what order, and the PERMISSION_STATES map decides which switches show on.
 * PermissionsSection wraps permission_rows, which asks permission_on about each shown kind. The
 * map is read during the render, so the switches follow later changes to it.
 */
#include "src/ui/settings/home_settings/permissions_section.h"

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/components/toggle.h"
#include "veltra/vdom/html.h"

namespace tavik::home_settings {

bool permission_on(std::string_view key) {
  const auto& states = PERMISSION_STATES.read();
  // The map's std::less<> comparator lets find take the string_view as it is, without building a
  // std::string.
  auto found = states.find(key);
  if (found == states.end()) return false;
  // Only the ends are trimmed: " Granted " becomes "granted" and is on, while "grant ed" keeps its
  // inner space and is off.
  const std::string state = models::ascii_lower(models::trim_white_space(found->second));
  return state == "granted" || state == "enabled" || state == "ok" || state == "authorized" ||
         state == "true";
}

std::vector<veltra::Element> permission_rows() {
  using namespace veltra::html;
  std::vector<veltra::Element> rows;
  for (const PermissionKind& kind : kPermissionKinds) {
    // A hidden kind gets no row even when the map holds a state for it.
    if (!kind.shown) continue;
    rows.push_back(div(
        {key("perm-" + std::string(kind.key)),
         style("display: flex; align-items: center; gap: 12px; padding: 14px 16px; "
               "border-bottom: 0.5px solid var(--tc-separator);")},
        div({style("flex: 1; min-width: 0;")},
            div({style("font-size: 15px; font-weight: 600;")}, std::string(kind.title)),
            div({style(
                    "margin-top: 3px; font-size: 12px; color: var(--tc-text-secondary); line-height: 1.4;")},
                std::string(kind.description))),
        veltra::component(components::Toggle, components::ToggleProps{permission_on(kind.key), false, {}})));
  }
  return rows;
}

veltra::Element PermissionsSection() {
  using namespace veltra::html;
  return div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden; "
                    "margin-bottom: 12px;")},
             permission_rows());
}

}  // namespace tavik::home_settings
