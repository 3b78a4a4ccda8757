/*
 * Frames SettingsView with a header that follows SETTINGS_PAGE: an empty value means the root, and
 * any other value is shown as the title as it stands. The back button clears that same signal.
 */
#include "src/ui/settings/screen/settings_screen.h"

#include <string>

#include "src/ui/settings/settings_page.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

veltra::Element SettingsScreen(const SettingsScreenProps& props) {
  using namespace veltra::html;
  // One copy serves the button and the title, so both describe the same page.
  const std::string page = SETTINGS_PAGE.read();
  SettingsViewProps view = props;
  // props is const, so the flag is set on a copy and overrides whatever the caller passed.
  view.embedded = true;
  return div(
      {id("screen-contacts"),
       style("display: flex; flex-direction: column; height: 100%; min-height: 0; box-sizing: border-box; "
             "background: var(--tc-bg-secondary); color: var(--tc-text-primary);")},
      div({style("display: flex; align-items: center; gap: 8px; padding: 12px 16px 4px; flex-shrink: 0;")},
          page.empty()
              ? veltra::empty()
              : button({id("settings-back"), type("button"), attr("aria-label", "Back"),
                        style("background: none; border: none; color: var(--tc-accent); font-size: 22px; "
                              "cursor: pointer;"),
                        on_click([] { SETTINGS_PAGE.set({}); })},
                       "\u2039"),
          div({id("settings-title"), style("font-size: 22px; font-weight: 700;")},
              page.empty() ? std::string("Settings") : page)),
      veltra::component(SettingsView, std::move(view)));
}

}  // namespace tavik::settings
