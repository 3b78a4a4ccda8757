#pragma once
// One group's card on the Home Settings screen: its picture, its name and
// the five rule pills ("DM/FR", "All", "@everyone", "@you", "@role"),
// showing its stored rule or the default. Render helper; main thread only.

#include <string>

#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"
#include "src/ui/settings/home_settings/home_settings_state.h"
#include "veltra/vdom/element.h"

namespace tavik::home_settings {

// A group as the card shows it (its chat-list entry: id and title).
struct GroupCardEntry {
  std::string id;
  std::string title;
  std::string photo_url;
  bool operator==(const GroupCardEntry&) const = default;
};

// Reads `rules` (subscribes).
veltra::Element home_group_rules_card(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                                      const GroupCardEntry& group);

}  // namespace tavik::home_settings
