#include "src/ui/settings/screen/settings_screen.h"

#include <string>
#include <utility>

#include "src/ui/settings/ocd_easy_on_brain/ocd_easy_on_brain_page.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_page_state.h"
#include "src/ui/settings/settings_page.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

namespace {

constexpr std::string_view kScreen =
    "display: flex; flex-direction: column; height: 100%; overflow-y: auto; padding: 12px 16px; box-sizing: "
    "border-box; background: var(--tc-bg-secondary); color: var(--tc-text-primary);";
constexpr std::string_view kRow =
    "display: block; width: 100%; text-align: left; padding: 14px 16px; margin-bottom: 8px; border-radius: "
    "12px; "
    "border: none; background: var(--tc-bg-primary); color: var(--tc-text-primary); font-size: 15px; cursor: "
    "pointer;";

}  // namespace

veltra::Element SettingsScreen(const SettingsScreenProps& props) {
  using namespace veltra::html;
  const auto ocd_state = ocd_easy_on_brain::use_ocd_page_state();
  ocd_easy_on_brain::use_ocd_page_effects(ocd_state);
  const std::string ocd_title(ocd_easy_on_brain::kOcdPageTitle);

  if (SETTINGS_PAGE.read() == ocd_title) {
    return div({id("screen-contacts"), style(kScreen)},
               div({style("display: flex; align-items: center; gap: 8px; margin-bottom: 12px;")},
                   button({id("settings-back"), type("button"), attr("aria-label", "Back"),
                           style("background: none; border: none; color: var(--tc-accent); font-size: 22px; "
                                 "cursor: pointer;"),
                           on_click([] { SETTINGS_PAGE.set({}); })},
                          "\u2039"),
                   div({style("font-size: 18px; font-weight: 700;")}, ocd_title)),
               ocd_easy_on_brain::ocd_easy_on_brain_page(ocd_state));
  }

  std::vector<veltra::Element> rows;
  rows.push_back(button({id("settings-entry-ocd-easy-on-brain"), type("button"), style(kRow),
                         on_click([ocd_title] { SETTINGS_PAGE.set(ocd_title); })},
                        ocd_title));
  for (const SettingsControl& control : props.controls) {
    rows.push_back(
        button({id(control.id), type("button"), style(kRow), on_click([run = control.run] { run(); })},
               control.label));
  }
  return div({id("screen-contacts"), style(kScreen)},
             div({style("font-size: 22px; font-weight: 700; margin-bottom: 12px;")}, "Settings"),
             div({}, std::move(rows)));
}

}  // namespace tavik::settings
