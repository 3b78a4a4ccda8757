#pragma once
// What the pills of a group's rule card and the dialogs behind them do.
// Turning a feed switch off asks for confirmation (and for the PIN when the
// "edit_channel" gate is on); turning DM/FR on asks for the typed phrase;
// the other ways change the rule at once. Every change goes through
// change_group_rule: signal, push, store. Main thread only.

#include <cstddef>
#include <string>

#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"
#include "src/ui/settings/home_settings/home_settings_state.h"

namespace tavik::home_settings {

// The tap on pill `index` (0 to 4) of a group's card, `on` as it shows now.
// In Law Enforcement mode only a toast.
void toggle_group_rule(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                       const std::string& group_key, std::size_t index, bool on);

// "Turn on" of "Allow this group to message you?": DM/FR on, dialog closed.
void allow_group_direct_messages(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                                 const std::string& group_key);

// "Confirm" of the turn-off confirmation. With the gate on and a PIN stored
// the request stays pending until the PIN prompt runs it.
void confirm_rule_turn_off(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules);

// Turns the request's switch off and clears the pending turn-off.
void apply_rule_turn_off(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                         const RuleTurnOff& request);

inline constexpr std::string_view kGroupWarning =
    "\u26a0 Keep this OFF to stay safe. A scammer in this group could message you or send a friend request "
    "and "
    "try to scam you. Turn this ON only if you want scammers from this group to be able to contact you.\n\n"
    "\u26a0 To scammers: do not try to scam people here. We turned this off on purpose to stop you. Tavik is "
    "for talking to family and friends.";

}  // namespace tavik::home_settings
