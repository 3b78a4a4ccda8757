#pragma once
// The Settings tab: the list of settings pages (the table in
// settings_pages.h) and, on the page SETTINGS_PAGE names, that page under a
// header with a back control. The screen owns the pages' state, so it lasts while the tab shows.
// The shell's own controls for this tab (account, sign-out, imports, the
// inspection search) are passed in and drawn as buttons with their ids.
// Main thread only.

#include <string>
#include <vector>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::settings {

struct SettingsControl {
  std::string id;  // e.g. "go-open-account"
  std::string label;
  veltra::Callback<> run;
  bool operator==(const SettingsControl&) const = default;
};

struct SettingsScreenProps {
  std::vector<SettingsControl> controls;
  bool operator==(const SettingsScreenProps&) const = default;
};

// The root keeps the id "screen-contacts" that the tab has always shown.
veltra::Element SettingsScreen(const SettingsScreenProps& props);

}  // namespace tavik::settings
