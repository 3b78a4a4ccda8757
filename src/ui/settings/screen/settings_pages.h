#pragma once
// The Settings tab's pages, one row of a table each: the title (shown as the
// list's row and the page's header, and the value of SETTINGS_PAGE that
// opens it), the row's id, and the page's render. A settings page adds its
// state to SettingsPageStates and its row to the table in settings_pages.cpp.
// Main thread only.

#include <span>
#include <string_view>

#include "src/ui/settings/ocd_easy_on_brain/ocd_page_state.h"
#include "veltra/vdom/element.h"

namespace tavik::settings {

// Every page's state, made by the Settings screen so that it lasts while the
// tab shows (a page keeps what was typed while the user looks at the list).
struct SettingsPageStates {
  ocd_easy_on_brain::OcdPageState ocd_easy_on_brain;
};

// Makes the states and runs the pages' effects: a hook of the Settings screen.
SettingsPageStates use_settings_page_states();

struct SettingsPageEntry {
  std::string_view title;
  std::string_view entry_id;  // the list row's id
  veltra::Element (*render)(const SettingsPageStates& states);
};

// In the order the list shows them.
std::span<const SettingsPageEntry> settings_pages();

// The entry titled `title`; none for the list itself or an unknown title.
const SettingsPageEntry* find_settings_page(std::string_view title);

}  // namespace tavik::settings
