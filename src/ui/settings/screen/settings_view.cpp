/*
 * Draws the settings screen: either the scrolling root list or one sub-page, chosen by the text in
 * SETTINGS_PAGE. Rows are built as plain data, turned into elements by settings_section_list, and
 * their taps go through settings_row_click, which runs the row's action or writes its key to
 * SETTINGS_PAGE. SettingsView reads that signal, so the write leads to the sub-page being drawn.
 * Dialogs work through the flags in SettingsDialogs: a tap sets a flag, and SettingsView adds the
 * layers on top. Law enforcement mode adds entries and refuses some taps.
 */
#include "src/ui/settings/screen/settings_view.h"

#include <cctype>
#include <optional>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/boot_modals/sign_in_preparation/sign_in_preparation.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/settings/screen/settings_dialogs.h"
#include "src/ui/settings/screen/settings_pages.h"
#include "src/ui/settings/screen/settings_texts.h"
#include "src/ui/settings/settings_page.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

namespace {

using veltra::Element;

using palette::kTextPrimary;
using palette::kTextSecondary;

// Makes an element id from a label: lower-case letters and digits, with each run of other
// characters turned into one dash. "Message Deletion & History" with the prefix "settings-entry-"
// gives "settings-entry-message-deletion-history". A changed label therefore changes the id as
// well.
std::string row_id(std::string_view prefix, std::string_view label) {
  std::string id(prefix);
  bool dash = false;
  for (const char c : label) {
    // The cast matters for bytes above 127, such as parts of a UTF-8 character: passing a negative
    // char to isalnum is undefined behavior.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      // The size check drops separators at the start of the label, so the prefix is not followed
      // by a second dash.
      if (dash && id.size() > prefix.size()) id += '-';
      dash = false;
      id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      // The dash is only noted here and written when the next letter or digit arrives, so a label
      // that ends in punctuation leaves no dash at the end.
      dash = true;
    }
  }
  return id;
}

// The color is pasted into the style text as it stands, so it has to be a complete CSS color
// value. The flex-shrink of 0 keeps the icon at 24px when a long label presses against it.
Element icon_box(components::Icon which, std::string_view color) {
  using namespace veltra::html;
  return span({style("width: 24px; height: 24px; flex-shrink: 0; color: " + std::string(color) + ";"),
               dangerous_inner_html(components::icon(which, {.fill_holder = true, .stroke_width = "1.8"}))});
}

Element chevron() {
  using namespace veltra::html;
  return span({style("color: var(--tc-text-secondary); font-size: 16px; flex-shrink: 0;")}, "\u203a");
}

// Rows appear in the order they are pushed. Each one carries either an action, which runs on tap,
// or a key, which names the sub-page to open; settings_row_click decides between them.
std::vector<SettingsRow> account_rows(const SettingsViewProps& props, const SettingsDialogs& d) {
  // The signal is captured by value because the returned handler runs on a later tap, long after
  // this function and its parameter are gone.
  const auto open = [](veltra::Signal<bool> flag) { return [flag] { flag.set(true); }; };
  std::vector<SettingsRow> rows;
  // The summary is computed while the row is built, so the signals behind it are read during the
  // render and a changed gate switch refreshes the subtitle.
  rows.push_back({.icon = components::Icon::RingDot,
                  .label = "OCD Easy on Brain",
                  .subtitle = pin_gate_summary(any_ocd_gate_on()),
                  .key = "OCD Easy on Brain"});
  rows.push_back({.icon = components::Icon::Person, .label = "Account", .action = props.on_open_account});
  rows.push_back({.icon = components::Icon::Calendar,
                  .label = "Birthday",
                  .subtitle = current_birthday_summary(),
                  .key = "Birthday"});
  rows.push_back({.icon = components::Icon::MapPin,
                  .label = "Location",
                  .subtitle = current_location_summary(),
                  .key = "Location"});
  rows.push_back({.icon = components::Icon::Monitor, .label = "Devices", .key = "Devices"});
  rows.push_back({.icon = components::Icon::Shield, .label = "Permissions", .key = "Permissions"});
  rows.push_back(
      {.icon = components::Icon::Chat, .label = "Import from WhatsApp", .action = props.on_import_whatsapp});
  rows.push_back({.icon = components::Icon::PaperPlane,
                  .label = "Import from Telegram",
                  .action = props.on_import_telegram});
  rows.push_back(
      {.icon = components::Icon::Wechat, .label = "Import from WeChat", .action = props.on_import_wechat});
  rows.push_back({.icon = components::Icon::Warning,
                  .label = "Still in beta",
                  .subtitle = "Tap to read the data-loss disclaimer",
                  .action = open(d.beta_open)});
  rows.push_back({.icon = components::Icon::Trash,
                  .label = "Message Deletion & History",
                  .subtitle =
                      "Discord-style: delete your own anytime; \"Delete messages\" permission clears any; "
                      "kick wipes local history",
                  .action = open(d.message_history_open)});
  rows.push_back({.icon = components::Icon::ShieldCheck,
                  .label = "How message deletion works",
                  .subtitle = "Delete your own messages anytime; keep your own backup of anything important",
                  .action = open(d.deletion_rules_open)});
  rows.push_back({.icon = components::Icon::Blocked,
                  .label = "Block list",
                  .subtitle =
                      "Blocks are bound to the tavikaccountid \u2014 username or phone changes don't lift "
                      "the block",
                  .key = "Block list"});
  // settings_row_click compares this label with the exact text "Delete account" to refuse the tap
  // in law enforcement mode. If the label is reworded here, the comparison there has to change
  // with it.
  rows.push_back({.icon = components::Icon::Trash,
                  .label = "Delete account",
                  .subtitle = "Permanently delete your account (14-day cooldown)",
                  .key = "Delete account"});
  return rows;
}

// Works like account_rows, but the first row depends on the mode, so the number of rows can differ
// from one render to the next.
std::vector<SettingsRow> app_rows(const SettingsViewProps& props) {
  std::vector<SettingsRow> rows;
  // The start row is offered only while no inspection is running. During an inspection, the card
  // from le_viewing_as_card calls the same handler, to switch the target.
  if (le_mode::is_le_mode_active() && !le_mode::is_le_inspecting()) {
    rows.push_back({.icon = components::Icon::Shield,
                    .label = "Law Enforcement Inspection",
                    .subtitle = "Signed in \u2014 tap to start an inspection",
                    .action = props.on_le_inspect});
  }
  rows.push_back(
      {.icon = components::Icon::Microphone, .label = "Voice", .subtitle = "Voice Activity", .key = "Voice"});
  rows.push_back(
      {.icon = components::Icon::Globe, .label = "Language", .subtitle = "English, US", .key = "Language"});
  // The account list has a row with this same label and key, so both open the same page. Their
  // element ids still differ, because each list passes its own prefix to settings_section_list.
  rows.push_back({.icon = components::Icon::Bell,
                  .label = "Permissions",
                  .subtitle = "Notifications, location, camera, mic, photos, contacts",
                  .key = "Permissions"});
  rows.push_back({.icon = components::Icon::Globe,
                  .label = "Device Time",
                  .subtitle = device_time::gmt_offset_label(device_time::DEVICE_TZ_OFFSET_MINUTES.read()),
                  .key = "Device Time"});
  rows.push_back({.icon = components::Icon::ShieldCheck,
                  .label = "Revisit Bootcamp",
                  .subtitle = "Review notifications, history, privacy, and the find-me-by-username tip again",
                  .action = boot_modals::revisit_sign_in_preparation});
  return rows;
}

// One tappable line of the information card. The caller must pass a callable click, as invoking an
// empty std::function throws std::bad_function_call. Title and text are copied into strings, so
// the views need to last only for the call.
Element info_line(std::string_view test_id, components::Icon icon, std::string_view title,
                  std::string_view text, std::function<void()> click) {
  using namespace veltra::html;
  return div({attr("data-app-test", std::string(test_id)),
              style("display: flex; align-items: center; padding: 14px 16px; gap: 12px; cursor: pointer;"),
              on_click([click = std::move(click)] { click(); })},
             icon_box(icon, "white"),
             div({style("flex: 1;")}, div({style("font-size: 16px; font-weight: 500;")}, std::string(title)),
                 div({style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 2px;")},
                     std::string(text))),
             span({style("color: var(--tc-text-secondary); font-size: 16px;")}, "\u203a"));
}

Element information_card(const SettingsDialogs& d) {
  using namespace veltra::html;
  // A lambda rather than one shared element, since each place in the card needs an element of its
  // own. The 52px margin lines the rule up with the text: 16px padding, 24px icon and 12px gap.
  const auto separator = [] {
    return div({style("height: 0.5px; background: var(--tc-separator); margin-left: 52px;")});
  };
  // The storage line is written out instead of using info_line because it has no tap handler and
  // no chevron. Without a cached account record its text reads "— used · Unlimited storage".
  return div({style("margin: 0 12px 8px;")},
             div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
                 info_line("settings-privacy-notice", components::Icon::Padlock, "Chat Privacy Notice",
                           "Chat on tavik is unencrypted \u2014 moderators can read messages.",
                           [d] { d.privacy_notice_open.set(true); }),
                 separator(),
                 info_line("settings-abuse-notice", components::Icon::Warning, "Do Not Abuse",
                           "Unlimited storage for fair, manual use. Abuse = instant suspension.",
                           [d] { d.abuse_notice_open.set(true); }),
                 separator(),
                 div({style("display: flex; align-items: center; padding: 14px 16px; gap: 12px;")},
                     icon_box(components::Icon::Cloud, "white"),
                     div({style("flex: 1;")}, div({style("font-size: 16px; font-weight: 500;")}, "Storage"),
                         div({attr("data-app-test", "settings-storage-used"),
                              style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 2px;")},
                             current_storage_text() + " used \u00b7 Unlimited storage")))));
}

// Shows whose account is being inspected. Tapping anywhere on the card, including the "Tap to
// switch" part, runs on_le_inspect, as the handler sits on the outer row.
Element le_viewing_as_card(const SettingsViewProps& props, const le_mode::LeInspectionState& target) {
  using namespace veltra::html;
  // Only the visible text falls back to "?"; the avatar below still receives the username as it
  // is, even when empty, together with the account id.
  const std::string name = target.target_username().empty() ? std::string("?") : target.target_username();
  return div(
      {style("margin: 16px 0 0;")},
      div({attr("data-app-test", "le-viewing-as-row"),
           style("background: rgba(232,179,57,0.10); border-top: 0.5px solid #E8B339; border-bottom: 0.5px "
                 "solid "
                 "#E8B339; padding: 12px 16px; display: flex; align-items: center; gap: 12px; border-radius: "
                 "12px; "
                 "margin: 0 12px; cursor: pointer;"),
           on_click([run = props.on_le_inspect] { run(); })},
          veltra::component(
              components::Avatar,
              {.name = target.target_username(), .account_id = target.target_tavikaccountid(), .size = 40}),
          div({style("flex: 1; min-width: 0;")},
              div({style("font-size: 15px; font-weight: 600; color: #E8B339; white-space: nowrap; overflow: "
                         "hidden; "
                         "text-overflow: ellipsis;")},
                  name),
              div({style(
                      "font-size: 12px; color: #E8B339; opacity: 0.75; margin-top: 2px; white-space: nowrap; "
                      "overflow: hidden; text-overflow: ellipsis;")},
                  "Viewing as law enforcement")),
          div({style("display: flex; align-items: center; gap: 6px; padding: 8px 12px; border-radius: 8px; "
                     "flex-shrink: 0; background: rgba(232,179,57,0.18); color: #E8B339; font-size: 13px; "
                     "font-weight: 600;")},
              "Tap to switch")));
}

// A field without a value and a field of white space alone both come back as an empty string.
// Callers that must tell "not loaded" from "blank" have to ask the field itself, as profile_row
// does.
std::string trimmed_value(const profile::ProfileField& field) {
  return field.is_value() ? std::string(models::trim_white_space(field.text)) : std::string();
}

// The name and username card with the sign-out button. The two tap areas are siblings, not nested,
// so a tap on "Sign Out" does not also reach the handler that opens the account.
Element profile_row(const SettingsViewProps& props, const SettingsDialogs& d) {
  using namespace veltra::html;
  // The tracked read ties this row to the stored profile, so a later change of name or username
  // draws it again.
  const profile::OwnProfile me = profile::read_own_profile_tracked();
  const std::string shown_name = trimmed_value(me.display_name);
  // Three cases: a grey bar while the name is not loaded, a dash when it is blank, and otherwise
  // the name. The not-loaded test has to come first, because shown_name is empty in that case too
  // and a loading profile would look like one without a name.
  Element name_line =
      me.display_name.not_loaded()
          ? div({attr("data-app-test", "settings-profile-placeholder"), style("padding: 2px 0;")},
                div({style(
                    "width: 120px; height: 15px; border-radius: 4px; background: var(--tc-input-bg);")}))
      : shown_name.empty()
          ? div({style("font-size: 15px; font-weight: 600; color: var(--tc-text-secondary);")}, "\u2014")
          : div({style(
                    "font-size: 15px; font-weight: 600; color: var(--tc-text-primary); white-space: nowrap; "
                    "overflow: hidden; text-overflow: ellipsis;")},
                shown_name);
  // The username has no loading bar of its own: not loaded, missing and blank all show the dash.
  std::string second = trimmed_value(me.username);
  if (second.empty()) second = "\u2014";
  return div(
      {style("margin: 16px 0 32px;")},
      div({style(
              "background: var(--tc-bg-primary); border-top: 0.5px solid var(--tc-separator); border-bottom: "
              "0.5px solid var(--tc-separator); padding: 12px 16px; display: flex; align-items: center; gap: "
              "12px; border-radius: 12px; margin: 0 12px;")},
          div({attr("data-app-test", "settings-profile"),
               style(
                   "flex: 1; display: flex; align-items: center; gap: 12px; cursor: pointer; min-width: 0;"),
               on_click([open = props.on_open_account] {
                 // A true result means the tap was refused, so the account page must not open. The
                 // check runs at tap time and so uses the mode of that moment, not of the render.
                 if (toast::refuse_in_le_mode()) return;
                 open();
               })},
              veltra::component(
                  components::Avatar,
                  {.name = shown_name, .account_id = profile::session_account_id(), .size = 40}),
              div({style("min-width: 0;")}, std::move(name_line),
                  div({style(
                          "font-size: 12px; color: var(--tc-text-secondary); margin-top: 2px; white-space: "
                          "nowrap; overflow: hidden; text-overflow: ellipsis;")},
                      second))),
          div({attr("data-app-test", "settings-sign-out"),
               style("display: flex; align-items: center; gap: 6px; padding: 8px 12px; border-radius: 8px; "
                     "cursor: "
                     "pointer; flex-shrink: 0; background: var(--tc-input-bg); color: "
                     "var(--tc-text-secondary); "
                     "font-size: 13px; font-weight: 600;"),
               on_click([d] { d.log_out_open.set(true); })},
              span({style("width: 16px; height: 16px; display: inline-flex;"),
                    dangerous_inner_html(components::icon(components::Icon::SignOut,
                                                          {.fill_holder = true, .stroke_width = "1.8"}))}),
              "Sign Out")));
}

// The entry only raises the le_log_open flag; the log itself is not built here. root_list decides
// whether the entry is present at all.
Element le_log_entry(const SettingsDialogs& d) {
  using namespace veltra::html;
  return div(
      {style("margin: 0 0 16px;")},
      div({attr("data-app-test", "settings-le-log"),
           style("background: var(--tc-bg-primary); border-top: 0.5px solid var(--tc-separator); "
                 "border-bottom: 0.5px solid var(--tc-separator); padding: 12px 16px; display: flex; "
                 "align-items: center; gap: 12px; border-radius: 12px; margin: 0 12px; cursor: pointer;"),
           on_click([d] { d.le_log_open.set(true); })},
          icon_box(components::Icon::List, kTextPrimary),
          span({style("flex: 1; font-size: 16px; color: var(--tc-text-primary);")}, "Law Enforcement Log"),
          chevron()));
}

// The test id comes from the label through row_id, so "Terms of Use" gives
// "settings-footer-terms-of-use". As in info_line, click must hold a callable.
Element footer_link(std::string_view label, std::function<void()> click) {
  using namespace veltra::html;
  return div({attr("data-app-test", row_id("settings-footer-", label)),
              style("padding: 12px 16px; display: flex; align-items: center; justify-content: space-between; "
                    "cursor: pointer; border-bottom: 0.5px solid var(--tc-separator);"),
              on_click([click = std::move(click)] { click(); })},
             span({style("font-size: 14px; color: var(--tc-text-primary);")}, std::string(label)),
             span({style("width: 16px; height: 16px; display: inline-flex; color: var(--tc-text-secondary);"),
                   dangerous_inner_html(components::icon(components::Icon::ChevronRight,
                                                         {.fill_holder = true, .stroke_width = "1.8"}))}));
}

// The last card of the root list: version, links and the private account ID. Links either hand a
// web page to the web_page signal or raise a dialog flag.
Element footer_card(const SettingsDialogs& d) {
  using namespace veltra::html;
  // Makes a tap handler for a page of the product site. Address and title are stored in the
  // handler as strings, because it outlives the views passed in. The address is put together
  // during the render, and a tap only publishes it.
  const auto web = [d](std::string_view path, std::string_view title) {
    return [d, url = product_site_url(path), title = std::string(title)] {
      d.web_page.set(WebPage{url, title});
    };
  };
  // Read once and used three times below, for the color, the ID text and the note, so the three
  // agree. Without an ID the card shows "Pending allocation" in the secondary color and the note
  // about the next sign-in.
  const std::optional<std::string> account_id = current_private_account_id();
  return div(
      {style("margin: 8px 12px 0; background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
      div({style("padding: 12px 16px; display: flex; align-items: center; justify-content: space-between; "
                 "border-bottom: 0.5px solid var(--tc-separator);")},
          span({style("font-size: 14px; color: var(--tc-text-secondary);")}, "Tavik Chat version"),
          span({style(
                   "font-size: 14px; font-weight: 600; color: var(--tc-text-primary); font-variant-numeric: "
                   "tabular-nums;")},
               "1.0.37")),
      footer_link("Terms of Use", web("/terms/", "Terms of Use")),
      footer_link("Privacy Policy", web("/privacy/", "Privacy Policy")),
      footer_link("Support Ticket", [d] { d.tickets_open.set(true); }),
      footer_link("Credits", [d] { d.credits_open.set(true); }),
      footer_link("More Tavik apps", web("/", "More Tavik apps")),
      div({style("padding: 12px 16px;")},
          div({style("display: flex; align-items: center; gap: 8px;")},
              span({style("font-size: 14px; color: var(--tc-text-secondary);")}, "Tavik Account ID"),
              span(
                  {style(
                      "font-size: 9px; font-weight: 800; padding: 2px 6px; border-radius: 999px; background: "
                      "rgba(149, 155, 164, 0.18); color: var(--tc-text-secondary); text-transform: "
                      "uppercase; "
                      "letter-spacing: 0.4px; line-height: 1;")},
                  "Private"),
              span(
                  {attr("data-app-test", "settings-account-id"),
                   style("margin-left: auto; font-size: 14px; font-weight: 600; color: " +
                         std::string(account_id ? kTextPrimary : kTextSecondary) +
                         "; font-family: 'SF Mono', Menlo, monospace; user-select: all; -webkit-user-select: "
                         "all;")},
                  account_id.value_or("Pending allocation"))),
          div({attr("data-app-test", "settings-account-id-note"),
               style("font-size: 11px; color: var(--tc-text-secondary); margin-top: 6px; line-height: 1.4;")},
              account_id
                  ? "Give this ID to tavik support if you need help. It never appears on your profile \u2014 "
                    "it may be shown to people who already have your phone number, so they can tell you "
                    "apart from someone else using the same number."
                  : "Your Tavik account ID will appear here after your next sign-in.")));
}

// Puts the root list together from top to bottom; the order of the push_back calls is the order on
// screen. The information card, profile row and footer are present in both modes, while the law
// enforcement parts come and go.
Element root_list(const SettingsViewProps& props, const SettingsDialogs& d) {
  using namespace veltra::html;
  std::vector<Element> parts;
  parts.push_back(settings_section_header("Account Settings"));
  parts.push_back(settings_section_list(account_rows(props, d), "settings-entry-"));
  parts.push_back(settings_section_header("App Settings"));
  parts.push_back(settings_section_list(app_rows(props), "settings-app-entry-"));
  parts.push_back(information_card(d));
  // The card needs both the mode and a current target. With the mode on but no target it is left
  // out.
  if (le_mode::is_le_mode_active()) {
    if (const auto target = le_mode::current_le_inspection())
      parts.push_back(le_viewing_as_card(props, *target));
  }
  parts.push_back(profile_row(props, d));
  // Unlike the card above, the log entry depends on the mode alone, so it stays reachable between
  // inspections.
  if (le_mode::is_le_mode_active()) parts.push_back(le_log_entry(d));
  parts.push_back(footer_card(d));
  parts.push_back(div({style("height: 48px; margin-top: 24px;")}));
  // The outer column fills the space it is given and the inner div scrolls. The min-height of 0
  // lets the column become smaller than its content; without it the content could push the column
  // past the screen instead of scrolling.
  return div({attr("data-settings-root", "1"),
              style("display: flex; flex-direction: column; flex: 1; min-height: 0; background: "
                    "var(--tc-bg-secondary);")},
             div({style("flex: 1; overflow-y: auto; padding-bottom: 12px;")}, std::move(parts)));
}

}  // namespace

// Handles a tap on any row built by settings_section_list. The order is refusal, then action, then
// page key; a row with neither action nor key does nothing.
void settings_row_click(const SettingsRow& row) {
  // This has to stand before the other branches, since the "Delete account" row carries a key and
  // would otherwise open its page. The match is on the label, so a row with the same label in
  // another list is refused too.
  if (le_mode::is_le_mode_active() && row.label == "Delete account") {
    toast::show_toast(toast::kLeModeRefusal);
    return;
  }
  // An action takes precedence: if a row has both, the key is ignored and SETTINGS_PAGE stays
  // unchanged.
  if (row.action) {
    row.action();
    return;
  }
  if (!row.key.empty()) SETTINGS_PAGE.set(row.key);
}

// The style turns the title into capitals, so callers pass it in ordinary spelling.
Element settings_section_header(std::string_view title) {
  using namespace veltra::html;
  return div(
      {style("padding: 20px 16px 6px; font-size: 13px; font-weight: 600; color: #999999; text-transform: "
             "uppercase; letter-spacing: 0.5px;")},
      std::string(title));
}

// Turns row data into one rounded card. The rows are taken by value because each is moved into its
// own tap handler, which needs the label, action and key later. An empty list gives an empty card.
Element settings_section_list(std::vector<SettingsRow> rows, std::string_view id_prefix) {
  using namespace veltra::html;
  std::vector<Element> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SettingsRow& row = rows[i];
    std::string body =
        "flex: 1; display: flex; align-items: center; gap: 12px; min-height: 24px; min-width: 0;";
    // Every row but the last gets a line below it. With three rows, indexes 0 and 1 pass the test
    // and index 2 does not, so no rule runs along the card's lower edge.
    if (i + 1 < rows.size()) body += " border-bottom: 0.5px solid var(--tc-separator); padding-bottom: 12px;";
    std::vector<Element> label_line;
    label_line.push_back(span({style("font-size: 16px; color: var(--tc-text-primary); overflow: hidden; "
                                     "text-overflow: ellipsis; white-space: nowrap; min-width: 0;")},
                              row.label));
    if (row.is_new) {
      label_line.push_back(
          span({style("font-size: 9px; font-weight: 700; padding: 1px 5px; border-radius: 4px; "
                      "background: var(--tc-accent-fill); color: white; text-transform: "
                      "uppercase; flex-shrink: 0;")},
               "NEW"));
    }
    // Label, subtitle, id and icon are all prepared before the row's element is put together,
    // because the tap handler there moves the row away. C++ does not fix the order in which call
    // arguments are evaluated, so reading the row in that same expression could find it already
    // emptied.
    Element subtitle =
        row.subtitle.empty()
            ? veltra::empty()
            : div({attr("data-settings-subtitle", "1"),
                   style("font-size: 13px; color: var(--tc-text-secondary); line-height: 1.35; "
                         "white-space: normal; overflow-wrap: anywhere;")},
                  row.subtitle);
    // This text is both the element's key and its id, so labels within one list must stay distinct
    // after row_id. "Block list" and "Block-list" would collide, for example.
    const std::string line_id = row_id(id_prefix, row.label);
    Element icon = icon_box(row.icon, row.icon_color);
    lines.push_back(
        div({key(line_id), id(line_id),
             style("display: flex; align-items: center; padding: 12px 16px; gap: 12px; "
                   "-webkit-tap-highlight-color: "
                   "transparent; cursor: pointer;"),
             on_click([row = std::move(row)] { settings_row_click(row); })},
            std::move(icon),
            div({style(body)},
                div({style("flex: 1; min-width: 0; display: flex; flex-direction: column; gap: 2px;")},
                    div({style("display: flex; align-items: center; gap: 6px; min-width: 0;")},
                        std::move(label_line)),
                    std::move(subtitle)),
                chevron())));
  }
  return div({style("background: var(--tc-bg-primary); border-top: 0.5px solid var(--tc-separator); "
                    "border-bottom: 0.5px solid var(--tc-separator); border-radius: 12px; margin: 0 12px; "
                    "overflow: hidden;")},
             std::move(lines));
}

// The entry point of the screen. It returns early for a sub-page, so the root list, the top bar
// and the overlays are built only when no page is open.
Element SettingsView(const SettingsViewProps& props) {
  using namespace veltra::html;
  // Both use_ calls come before the early return, so they run in the same order on every render,
  // whether a sub-page is open or not. Keep them above any branch.
  const SettingsDialogs dialogs = use_settings_dialogs();
  const SettingsPageStates states = use_settings_page_states();
  // An empty text stands for the root list; any other text is the key that a row stored in
  // settings_row_click. The read subscribes this view to page changes.
  const std::string page = SETTINGS_PAGE.read();

  if (!page.empty()) {
    // The sign-out dialog is the only one from SettingsDialogs added here, so it can appear over a
    // sub-page. A sub-page gets its own state through states instead.
    return div({style("display: flex; flex-direction: column; flex: 1; min-height: 0;")},
               settings_sub_page(page, states),
               dialogs.log_out_open.read() ? log_out_dialog(dialogs, props.on_sign_out) : veltra::empty());
  }
  std::vector<Element> children;
  // When embedded, the view leaves out its title bar. This affects the root list only, as the
  // sub-page branch has already returned.
  if (!props.embedded) {
    children.push_back(veltra::component(components::AppTopBar, [] {
      components::AppTopBarProps bar;
      bar.title = "Settings";
      return bar;
    }()));
  }
  children.push_back(root_list(props, dialogs));
  // The overlays go after the root list, so they follow it in document order. The loop keeps the
  // returned container alive until it ends, which allows each element to be moved out instead of
  // copied.
  for (Element& layer : settings_overlays(dialogs, props.on_sign_out)) children.push_back(std::move(layer));
  return div({attr("data-settings-view", "1"),
              style("display: flex; flex-direction: column; flex: 1; min-height: 0;")},
             std::move(children));
}

}  // namespace tavik::settings
