#include "src/ui/settings/screen/settings_screen.h"

#include <string>
#include <utility>
#include <vector>

#include "src/ui/settings/screen/settings_pages.h"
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
  const SettingsPageStates states = use_settings_page_states();

  if (const SettingsPageEntry* page = find_settings_page(SETTINGS_PAGE.read())) {
    return div({id("screen-contacts"), style(kScreen)},
               div({style("display: flex; align-items: center; gap: 8px; margin-bottom: 12px;")},
                   button({id("settings-back"), type("button"), attr("aria-label", "Back"),
                           style("background: none; border: none; color: var(--tc-accent); font-size: 22px; "
                                 "cursor: pointer;"),
                           on_click([] { SETTINGS_PAGE.set({}); })},
                          "\u2039"),
                   div({style("font-size: 18px; font-weight: 700;")}, std::string(page->title))),
               page->render(states));
  }

  std::vector<veltra::Element> rows;
  for (const SettingsPageEntry& page : settings_pages()) {
    rows.push_back(button({id(std::string(page.entry_id)), type("button"), style(kRow),
                           on_click([title = std::string(page.title)] { SETTINGS_PAGE.set(title); })},
                          std::string(page.title)));
  }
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
