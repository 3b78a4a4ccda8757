/*
 * Maps a settings key to its sub-page through one constant table, and puts the page in a scrolling
 * frame. use_settings_page_states makes the state of the pages up front, settings_sub_page looks
 * the key up and calls the row's render function with that state, and small adapters give the
 * pages one common signature. A key without a row falls through to the coming-soon card.
 */
#include "src/ui/settings/screen/settings_pages.h"

#include <array>
#include <string>

#include "src/ui/settings/account_deletion/delete_account_page.h"
#include "src/ui/settings/block_list/block_list_page.h"
#include "src/ui/settings/device_time/device_time_page.h"
#include "src/ui/settings/devices/devices_page.h"
#include "src/ui/settings/location/location_page.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_easy_on_brain_page.h"
#include "src/ui/settings/sub_pages/birthday_page.h"
#include "src/ui/settings/sub_pages/language_voice_pages.h"
#include "src/ui/settings/sub_pages/permissions_page.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

namespace {

// The adapters from here to block_list_page exist so that kPages can hold plain function pointers:
// each picks from the states what its page takes.
veltra::Element ocd_page(const SettingsPageStates& states) {
  return ocd_easy_on_brain::ocd_easy_on_brain_page(states.ocd_easy_on_brain);
}

veltra::Element delete_account_page_of(const SettingsPageStates& states) {
  return account_deletion::delete_account_page(states.deletion);
}

veltra::Element birthday_page_of(const SettingsPageStates& states) {
  return settings_sub_pages::birthday_page(states.sub_pages.birthday);
}

// The page takes no state; the unnamed parameter is there for the table's signature.
veltra::Element permissions_page_of(const SettingsPageStates&) {
  return settings_sub_pages::permissions_page();
}

veltra::Element language_page_of(const SettingsPageStates& states) {
  return settings_sub_pages::language_page(states.sub_pages.selected_language);
}

veltra::Element device_time_page_of(const SettingsPageStates& states) {
  return settings_device_time::device_time_page(states.tz_picker_open);
}

veltra::Element voice_page_of(const SettingsPageStates& states) {
  return settings_sub_pages::voice_page(states.sub_pages.voice);
}

// The qualifier is needed: a bare devices_page would name this function itself.
veltra::Element devices_page(const SettingsPageStates&) { return settings_devices::devices_page(); }

// Mounted as a component rather than called, so the page's state is its own and not part of
// SettingsPageStates.
veltra::Element location_page(const SettingsPageStates&) {
  return veltra::component(settings_location::LocationPage);
}

veltra::Element block_list_page(const SettingsPageStates&) {
  return veltra::component(settings_block_list::BlockListPage);
}

// Keys must be unique, since the lookup stops at the first match. A key is also the title
// SettingsScreen shows, so renaming one changes the visible heading and breaks any row that sets
// the old key. An empty third field means the same id in both modes; only Devices has a second
// one.
constexpr std::array kPages{
    SettingsPageEntry{"Delete account", "settings-page-delete-account", {}, delete_account_page_of},
    SettingsPageEntry{"Birthday", "settings-page-birthday", {}, birthday_page_of},
    SettingsPageEntry{"Devices", "settings-page-my-devices", "settings-page-le-devices", devices_page},
    SettingsPageEntry{"Permissions", "settings-page-permissions", {}, permissions_page_of},
    SettingsPageEntry{"Language", "settings-page-language", {}, language_page_of},
    SettingsPageEntry{"Device Time", "settings-page-device-time", {}, device_time_page_of},
    SettingsPageEntry{"Location", "settings-page-location", {}, location_page},
    SettingsPageEntry{"Voice", "settings-page-voice", {}, voice_page_of},
    SettingsPageEntry{ocd_easy_on_brain::kOcdPageTitle, "settings-page-ocd-easy-on-brain", {}, ocd_page},
    SettingsPageEntry{"Block list", "settings-page-block-list", {}, block_list_page},
};

// The marker attribute lets a test tell this card from a real page.
veltra::Element coming_soon_card() {
  using namespace veltra::html;
  return div(
      {attr("data-settings-coming-soon", "1"),
       style("text-align: center; padding: 40px 20px; background: var(--tc-bg-primary); border-radius: "
             "12px;")},
      span({style("color: var(--tc-text-secondary);")}, "Settings page coming soon."));
}

}  // namespace

// Runs for all pages whichever one is open, so the order of hooks does not depend on the key.
SettingsPageStates use_settings_page_states() {
  SettingsPageStates states{.ocd_easy_on_brain = ocd_easy_on_brain::use_ocd_page_state(),
                            .deletion = account_deletion::use_deletion_state(),
                            .tz_picker_open = veltra::use_signal(false),
                            .sub_pages = settings_sub_pages::use_sub_page_states()};
  // The effects work on the states made above, so they have to follow them.
  ocd_easy_on_brain::use_ocd_page_effects(states.ocd_easy_on_brain);
  account_deletion::use_deletion_status(states.deletion);
  return states;
}

// The table is static, so this span and the pointers from find_settings_page stay valid for the
// whole run.
std::span<const SettingsPageEntry> settings_pages() { return kPages; }

// Compares exactly, without trimming or folding case: "devices" and "Birthday " find nothing.
const SettingsPageEntry* find_settings_page(std::string_view key) {
  // Empty stands for the root, which must not resolve to a page even if a row were given an empty
  // key.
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
    // In the mode, Devices becomes "settings-page-le-devices"; a row without a second id keeps its
    // usual one.
    const bool le = !page->le_page_id.empty() && le_mode::is_le_mode_active();
    page_id = std::string(le ? page->le_page_id : page->page_id);
  }
  // Two cases lead to the card: no row, where the id stays "settings-page-unknown", and a row
  // whose render is null, which keeps its own id.
  veltra::Element body =
      page != nullptr && page->render != nullptr ? page->render(states) : coming_soon_card();
  return div({attr("data-settings-page", page_id),
              style("display: flex; flex-direction: column; flex: 1; min-height: 0; background: "
                    "var(--tc-bg-secondary);")},
             div({style("flex: 1; overflow-y: auto; padding: 16px 12px 12px;")}, std::move(body)));
}

}  // namespace tavik::settings
