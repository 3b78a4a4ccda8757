#include "src/ui/settings/screen/settings_pages.h"

#include <array>

#include "src/ui/app/home_settings/permissions_section.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_easy_on_brain_page.h"

namespace tavik::settings {

namespace {

veltra::Element ocd_page(const SettingsPageStates& states) {
  return ocd_easy_on_brain::ocd_easy_on_brain_page(states.ocd_easy_on_brain);
}

veltra::Element permissions_page(const SettingsPageStates&) {
  return veltra::component(home_settings::PermissionsSection);
}

constexpr std::array kPages{
    SettingsPageEntry{.title = ocd_easy_on_brain::kOcdPageTitle,
                      .entry_id = "settings-entry-ocd-easy-on-brain",
                      .render = ocd_page},
    SettingsPageEntry{
        .title = "Permissions", .entry_id = "settings-entry-permissions", .render = permissions_page},
};

}  // namespace

SettingsPageStates use_settings_page_states() {
  SettingsPageStates states{.ocd_easy_on_brain = ocd_easy_on_brain::use_ocd_page_state()};
  ocd_easy_on_brain::use_ocd_page_effects(states.ocd_easy_on_brain);
  return states;
}

std::span<const SettingsPageEntry> settings_pages() { return kPages; }

const SettingsPageEntry* find_settings_page(std::string_view title) {
  if (title.empty()) return nullptr;
  for (const SettingsPageEntry& page : kPages) {
    if (page.title == title) return &page;
  }
  return nullptr;
}

}  // namespace tavik::settings
