/*
 * Draws one group's card from the rules signal and turns a click on a pill into a call to
 * toggle_group_rule. The card changes nothing itself: the action gets the pill's index and the
 * value it showed, and a change of the signal renders the card again.
 */
#include "src/ui/settings/home_settings/group_rules_card.h"

#include <vector>

#include "src/ui/components/avatar/avatar.h"
#include "src/ui/settings/home_settings/group_rule_actions.h"
#include "veltra/vdom/html.h"

namespace tavik::home_settings {

namespace {

constexpr std::string_view kCard =
    "padding: 12px 16px; background: var(--tc-bg-secondary); border-bottom: 0.5px solid var(--tc-separator);";
constexpr std::string_view kHeader =
    "display: flex; align-items: center; justify-content: space-between; gap: 8px; margin-bottom: 8px;";
constexpr std::string_view kTitle =
    "flex: 1; min-width: 0; font-size: 14px; font-weight: 600; overflow: hidden; text-overflow: ellipsis; "
    "white-space: nowrap; color: var(--tc-text-primary);";
constexpr std::string_view kStrip =
    "display: inline-flex; flex-shrink: 0; margin-left: auto; border-radius: 8px; overflow: hidden; "
    "border: 0.5px solid #4E5058;";

// The strip draws the outer border, so each pill adds only the divider to its right and the last
// one leaves it out.
std::string pill_style(bool on, bool last) {
  std::string css = "font-size: 11px; font-weight: 600; padding: 6px 10px; border: none; cursor: pointer; ";
  css += on ? "background: #4E5058; color: #FFFFFF; " : "background: transparent; color: #B5BAC1; ";
  css += last ? "border-right: none;" : "border-right: 0.5px solid #4E5058;";
  return css;
}

}  // namespace

veltra::Element home_group_rules_card(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                                      const GroupCardEntry& group) {
  using namespace veltra::html;
  // This read subscribes the rendering component, so a rule changed elsewhere also redraws the
  // card.
  const HomeGroupRulesMap& map = rules.read();
  auto found = map.find(group.id);
  // Only a lookup: a group without a rule is shown with the default (DM/FR off, the rest on) and
  // gets no entry in the map by being displayed.
  const HomeGroupRules rule = found != map.end() ? found->second : HomeGroupRules{};

  std::vector<veltra::Element> pills;
  for (std::size_t i = 0; i < kRuleFlagCount; ++i) {
    const bool on = rule_flag(rule, i);
    // The handler keeps the index and the value on as of this render, and a copy of the group id,
    // because group is only a reference and the click comes after this function has returned. The
    // key joins group id and index, so pill 1 of g1 is home-group-rule-g1-1.
    pills.push_back(
        button({key("home-group-rule-" + group.id + "-" + std::to_string(i)), class_("tc-nowrap-ellipsis"),
                attr("data-on", on ? "true" : "false"), style(pill_style(on, i + 1 == kRuleFlagCount)),
                on_click([state, rules, group_key = group.id, i, on] {
                  toggle_group_rule(state, rules, group_key, i, on);
                })},
               std::string(kRulePillLabels[i])));
  }
  return div(
      {key("home-rule-" + group.id), style(kCard)},
      div({style(kHeader)},
          veltra::component(
              components::Avatar,
              {.name = group.title, .image_url = group.photo_url, .size = 32, .is_group = true}),
          span({style(kTitle)}, group.title), div({style(kStrip)}, std::move(pills))),
      div({style("margin-top: 10px; padding-top: 10px; border-top: 0.5px solid var(--tc-separator);")}));
}

}  // namespace tavik::home_settings
