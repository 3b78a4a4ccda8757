#pragma once
// SettingsView: the settings screen's content. With SETTINGS_PAGE empty, the
// root: the "Account Settings" and "App Settings" rows with their live
// subtitles, the information card, the Law Enforcement cards, the profile
// row with "Sign Out", the footer (version, legal pages, support, credits,
// the private account ID) and the layers these open. Otherwise the sub-page
// that key names (settings_pages.h). It owns the state of its dialogs and of
// the PIN page, and runs the PIN page's effects while it is mounted. In Law
// Enforcement mode it refuses changes with the toast. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/components/icons.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::settings {

struct SettingsViewProps {
  veltra::Callback<> on_open_account;
  veltra::Callback<> on_sign_out;  // run by the log-out dialog
  veltra::Callback<> on_import_whatsapp;
  veltra::Callback<> on_import_telegram;
  veltra::Callback<> on_import_wechat;
  veltra::Callback<> on_le_inspect;
  bool embedded = false;  // no top bar of its own
  bool operator==(const SettingsViewProps&) const = default;
};

veltra::Element SettingsView(const SettingsViewProps& props);

// One line of a root section, built on every render.
struct SettingsRow {
  components::Icon icon = components::Icon::Circle;
  std::string_view icon_color = "white";
  std::string label = {};
  std::string subtitle = {};          // may be empty
  std::string key = {};               // the sub-page it opens; may be empty
  std::function<void()> action = {};  // wins over `key`
  bool is_new = false;
};

// Refuses "Delete account" in Law Enforcement mode; else runs the action or
// opens the key's page.
void settings_row_click(const SettingsRow& row);

veltra::Element settings_section_header(std::string_view title);
// Each line gets the id `id_prefix` + its label in lower case with dashes
// ("settings-entry-" + "ocd-easy-on-brain").
veltra::Element settings_section_list(std::vector<SettingsRow> rows, std::string_view id_prefix);

}  // namespace tavik::settings
