#pragma once
// The Home Settings screen, shown by the shell in place of the Home content
// while HOME_SETTINGS_OPEN is set: who may reach the user (the five pills),
// one rules card per group, the two Home switches, and the dialogs behind
// them. A render function: the shell calls it from its own render and owns
// the state it is given (use_home_settings_state), so the screen's dialogs
// survive closing and reopening it. Every value shown is read reactively.
// Main thread only.

#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"
#include "src/ui/settings/home_settings/home_settings_state.h"
#include "veltra/vdom/element.h"

namespace tavik::home_settings {

struct HomeSettingsViewProps {
  HomeSettingsState state;
  veltra::Signal<HomeGroupRulesMap> home_group_rules;  // HOME_GROUP_RULES.signal() in the program
  bool operator==(const HomeSettingsViewProps&) const = default;
};

// The back button clears HOME_SETTINGS_OPEN.
veltra::Element home_settings_view(const HomeSettingsViewProps& props);

}  // namespace tavik::home_settings
