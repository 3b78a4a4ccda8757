#include "src/ui/settings/screen/settings_pages.h"

#include <array>
#include <string>

#include "src/ui/app/home_settings/permissions_section.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/settings/block_list/block_list_page.h"
#include "src/ui/settings/devices/devices_page.h"
#include "src/ui/settings/location/location_page.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_easy_on_brain_page.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

namespace {

veltra::Element ocd_page(const SettingsPageStates& states) {
  return ocd_easy_on_brain::ocd_easy_on_brain_page(states.ocd_easy_on_brain);
}

veltra::Element permissions_page(const SettingsPageStates&) {
  return veltra::component(home_settings::PermissionsSection);
}

veltra::Element devices_page(const SettingsPageStates&) { return settings_devices::devices_page(); }

veltra::Element location_page(const SettingsPageStates&) {
  return veltra::component(settings_location::LocationPage);
}

veltra::Element block_list_page(const SettingsPageStates&) {
  return veltra::component(settings_block_list::BlockListPage);
}

constexpr std::array kPages{
    SettingsPageEntry{"Delete account", "settings-page-delete-account", {}, nullptr},
    SettingsPageEntry{"Birthday", "settings-page-birthday", {}, nullptr},
    SettingsPageEntry{"Devices", "settings-page-my-devices", "settings-page-le-devices", devices_page},
    SettingsPageEntry{"Permissions", "settings-page-permissions", {}, permissions_page},
    SettingsPageEntry{"Language", "settings-page-language", {}, nullptr},
    SettingsPageEntry{"Device Time", "settings-page-device-time", {}, nullptr},
    SettingsPageEntry{"Location", "settings-page-location", {}, location_page},
    SettingsPageEntry{"Voice", "settings-page-voice", {}, nullptr},
    SettingsPageEntry{ocd_easy_on_brain::kOcdPageTitle, "settings-page-ocd-easy-on-brain", {}, ocd_page},
    SettingsPageEntry{"Block list", "settings-page-block-list", {}, block_list_page},
};

veltra::Element coming_soon_card() {
  using namespace veltra::html;
  return div(
      {attr("data-settings-coming-soon", "1"),
       style("text-align: center; padding: 40px 20px; background: var(--tc-bg-primary); border-radius: "
             "12px;")},
      span({style("color: var(--tc-text-secondary);")}, "Settings page coming soon."));
}

}  // namespace

SettingsPageStates use_settings_page_states() {
  SettingsPageStates states{.ocd_easy_on_brain = ocd_easy_on_brain::use_ocd_page_state()};
  ocd_easy_on_brain::use_ocd_page_effects(states.ocd_easy_on_brain);
  return states;
}

std::span<const SettingsPageEntry> settings_pages() { return kPages; }

const SettingsPageEntry* find_settings_page(std::string_view key) {
  if (key.empty()) return nullptr;
  for (const SettingsPageEntry& page : kPages) {
    if (page.key == key) return &page;
  }
  return nullptr;
}

veltra::Element settings_sub_page(std::string_view key, const SettingsPageStates& states) {
  using namespace veltra::html;
  const SettingsPageEntry* page = find_settings_page(key);
  std::string page_id = "settings-page-unknown";
  if (page != nullptr) {
    const bool le = !page->le_page_id.empty() && le_mode::is_le_mode_active();
    page_id = std::string(le ? page->le_page_id : page->page_id);
  }
  veltra::Element body =
      page != nullptr && page->render != nullptr ? page->render(states) : coming_soon_card();
  return div({attr("data-settings-page", page_id),
              style("display: flex; flex-direction: column; flex: 1; min-height: 0; background: "
                    "var(--tc-bg-secondary);")},
             div({style("flex: 1; overflow-y: auto; padding: 16px 12px 12px;")}, std::move(body)));
}

}  // namespace tavik::settings
