#pragma once
// The Settings tab: a header with the open page's title (SETTINGS_PAGE, or
// "Settings" on the root) and, on a sub-page, a back control that returns
// to the root; under it SettingsView, embedded. The shell hands in what
// leaves the settings screen. Main thread only.

#include "src/ui/settings/screen/settings_view.h"
#include "veltra/vdom/element.h"

namespace tavik::settings {

// SettingsView's callbacks; `embedded` is set by the screen.
using SettingsScreenProps = SettingsViewProps;

// The root keeps the id "screen-contacts" that the tab has always shown.
veltra::Element SettingsScreen(const SettingsScreenProps& props);

}  // namespace tavik::settings
