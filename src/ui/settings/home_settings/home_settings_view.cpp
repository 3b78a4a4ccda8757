/*
 * Builds the Home Settings screen as one fragment: the page with the reachability pills and group
 * cards, followed by the explanation sheet, the dialogs, two switch rows and the turn-off
 * confirmation. Rendering changes no setting; the handlers set signals of the state or call
 * actions, and the signals read here bring the result back by rendering again. The group dialog
 * and the pending turn-off keep their subject in the signal that opens them, so clearing that
 * value closes them.
 */
#include "src/ui/settings/home_settings/home_settings_view.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/toggle.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/settings/home_settings/group_rule_actions.h"
#include "src/ui/settings/home_settings/group_rules_card.h"
#include "src/ui/settings/home_settings/reachability.h"
#include "src/ui/settings/home_settings/settings_dialogs.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::home_settings {

namespace {

constexpr std::string_view kSectionHeader =
    "padding: 16px 16px 6px; font-size: 12px; font-weight: 600; text-transform: uppercase; "
    "letter-spacing: 0.5px; color: var(--tc-text-secondary);";
constexpr std::string_view kSwitchRow =
    "display: flex; justify-content: space-between; align-items: center; padding: 14px 16px; "
    "border-bottom: 0.5px solid var(--tc-separator); cursor: pointer;";

veltra::Element section_header(std::string_view text) {
  using namespace veltra::html;
  return div({style(kSectionHeader)}, std::string(text));
}

// A click anywhere on the row, the switch included, flips it once: the
// switch's own handler does nothing and the click bubbles to the row.
veltra::Element switch_row(std::string_view title, std::string_view description, bool value,
                           void (*toggle)()) {
  using namespace veltra::html;
  // toggle takes no arguments and the row keeps no value of its own: value is what the caller read
  // for this render, and the flip shows once the caller's signal changes and the screen renders
  // again.
  return div(
      {style(kSwitchRow), on_click([toggle] { toggle(); })},
      div({style("flex: 1; min-width: 0; margin-right: 12px;")},
          div({style("font-size: 16px; color: var(--tc-text-primary);")}, std::string(title)),
          div({style(
                  "font-size: 12px; margin-top: 3px; line-height: 1.35; color: var(--tc-text-secondary);")},
              std::string(description))),
      veltra::component(components::Toggle, components::ToggleProps{value, false, {}}));
}

// The heading is fixed; the state is passed on to reachability_pills because its pills open the
// explanation sheet and the username and email dialogs.
veltra::Element direct_messages_card(const HomeSettingsState& state) {
  using namespace veltra::html;
  return div(
      {style("padding: 12px 16px; background: var(--tc-bg-secondary); "
             "border-bottom: 0.5px solid var(--tc-separator);")},
      div({style("display: flex; align-items: center; gap: 10px; margin-bottom: 10px;")},
          span({style("display: inline-flex; align-items: center; justify-content: center; width: 32px; "
                      "height: 32px; border-radius: 50%; background: var(--tc-accent-fill); flex-shrink: 0;"),
                dangerous_inner_html(
                    components::icon(components::Icon::Home, {.size = 18, .color = "#FFFFFF"}))}),
          span({style("font-size: 14px; font-weight: 600; color: var(--tc-text-primary);")},
               "Direct Messages / Friend Request")),
      reachability_pills(state));
}

// Cards follow the order of USER_GROUPS, without sorting. With no groups the vector is empty and
// the section header stands alone. Reading the list during render also lets cards appear or go
// while the screen is open.
std::vector<veltra::Element> group_cards(const HomeSettingsState& state,
                                         veltra::Signal<HomeGroupRulesMap> rules) {
  std::vector<veltra::Element> cards;
  for (const wire::UserGroupRecord& group : groups_api::USER_GROUPS.read())
    cards.push_back(home_group_rules_card(state, rules, {group.id(), group.name(), group.photo_url()}));
  return cards;
}

// The target doubles as the open flag: a group key shows the dialog for that group, nullopt shows
// nothing.
veltra::Element group_dialog(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules) {
  const std::optional<std::string>& target = state.group_dialog_target.read();
  if (!target) return veltra::empty();
  // The confirm handler copies the key. target refers to the value inside the signal, which Cancel
  // resets and the next opening replaces, so a captured reference could outlive the key it names.
  return phrase_dialog(
      {"Allow this group to message you?", kGroupWarning, kScammerPhrase, state.group_phrase,
       [state] { state.group_dialog_target.set(std::nullopt); },
       [state, rules, group_key = *target] { allow_group_direct_messages(state, rules, group_key); }});
}

}  // namespace

veltra::Element home_settings_view(const HomeSettingsViewProps& props) {
  using namespace veltra::html;
  const HomeSettingsState& state = props.state;
  auto rules = props.home_group_rules;

  // Cancel clears only the open flag and leaves username_phrase as typed; emptying it is left to
  // whatever opens the dialog.
  veltra::Element username_dialog =
      state.username_dialog_open.read()
          ? phrase_dialog({"Turn on username findability?", reachability_explanation("Username"),
                           kScammerPhrase, state.username_phrase,
                           [state] { state.username_dialog_open.set(false); },
                           [state] { confirm_username_findability(state); }})
          : veltra::empty();
  // Built like the username dialog but with a phrase of its own, so the sentence that unlocks
  // username search does not unlock this one.
  veltra::Element email_dialog =
      state.email_dialog_open.read()
          ? phrase_dialog({"Turn on email findability?", reachability_explanation("Email"), kEmailPhrase,
                           state.email_phrase, [state] { state.email_dialog_open.set(false); },
                           [state] { confirm_email_findability(state); }})
          : veltra::empty();

  // Back clears the flag and nothing else. The state belongs to the caller and is not reset here,
  // so an open dialog stays open in it.
  components::AppTopBarProps top_bar;
  top_bar.title = "Home Settings";
  top_bar.show_back = true;
  top_bar.on_back = [] { ui_flags::HOME_SETTINGS_OPEN.set(false); };

  // The list has nine parts on every render: a closed dialog contributes an empty element instead
  // of being left out, so the parts after it keep their positions.
  std::vector<veltra::Element> parts;
  parts.push_back(div(
      {id("screen-home-settings"), style("display: flex; flex-direction: column; flex: 1; min-height: 0;")},
      veltra::component(components::AppTopBar, std::move(top_bar)),
      div({style("flex: 1; overflow-y: auto; padding-bottom: 12px;")},
          section_header("Direct messages / Friend Request"), direct_messages_card(state),
          section_header("Group messages"), group_cards(state, rules))));
  parts.push_back(explanation_sheet(state.info_text));
  parts.push_back(std::move(username_dialog));
  parts.push_back(std::move(email_dialog));
  parts.push_back(group_dialog(state, rules));
  parts.push_back(section_header("OCD auditing"));
  // switch_row takes a plain function pointer, so a lambda with captures cannot be passed. read()
  // supplies the value shown and subscribes the screen to the switch.
  parts.push_back(switch_row(
      "Show Outgoing tab",
      "A second tab beside Home listing every message you've sent, for at-a-glance review. Every sent "
      "message is "
      "always kept regardless of this toggle \u2014 this only controls whether the tab itself is shown.",
      app_switches::OCD_OUTGOING_TAB.read(), app_switches::toggle_ocd_outgoing_tab));
  parts.push_back(switch_row("Show self-notes in Home feed",
                             "A note you write from Home always saves to Self (Only You) either way \u2014 "
                             "this only controls whether "
                             "Home also shows it, so a busy self-note habit doesn't clog up the Home feed.",
                             app_switches::SHOW_SELF_NOTES.read(), app_switches::toggle_show_self_notes));
  // The handler carries neither group nor index; the action has only state and rules to work from,
  // so pending_turn_off must still hold the rule when Confirm runs.
  parts.push_back(
      turn_off_confirmation(state.pending_turn_off, [state, rules] { confirm_rule_turn_off(state, rules); }));
  return veltra::fragment(std::move(parts));
}

}  // namespace tavik::home_settings
