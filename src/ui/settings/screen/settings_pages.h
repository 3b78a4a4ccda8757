#pragma once
// Which sub-page a SETTINGS_PAGE key opens: one row of a table per key, in
// the order the keys are compared, with the sub-page's id and its render.
// A key whose page is not built yet, and any key not in the table, shows
// only the "Settings page coming soon." card. Main thread only.

#include <optional>
#include <span>
#include <string_view>

#include "src/ui/settings/account_deletion/account_deletion.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_page_state.h"
#include "src/ui/settings/sub_pages/sub_page_states.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings {

// The sub-pages' state, owned by SettingsView so that it lasts while the
// screen shows (a page keeps what was typed while the user looks at the root).
struct SettingsPageStates {
  ocd_easy_on_brain::OcdPageState ocd_easy_on_brain;
  account_deletion::DeletionState deletion;
  veltra::Signal<bool> tz_picker_open;
  settings_sub_pages::SubPageStates sub_pages;
};

// Makes the states and runs the pages' effects: a hook of SettingsView.
SettingsPageStates use_settings_page_states();

struct SettingsPageEntry {
  std::string_view key;
  std::string_view page_id;                                     // data-settings-page of the sub-page frame
  std::string_view le_page_id;                                  // in Law Enforcement mode, when it differs
  veltra::Element (*render)(const SettingsPageStates& states);  // null: not built yet
};

std::span<const SettingsPageEntry> settings_pages();

// The entry of `key`; none for the root (empty) or an unknown key.
const SettingsPageEntry* find_settings_page(std::string_view key);

// The sub-page of `key` in its frame: the page, or the coming-soon card.
veltra::Element settings_sub_page(std::string_view key, const SettingsPageStates& states);

}  // namespace tavik::settings
