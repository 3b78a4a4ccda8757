/*
 * Turns taps on a group's rule pills into either an immediate change or a request parked in a
 * signal for a dialog. The parked values, `group_dialog_target` and `pending_turn_off`, carry the
 * group from the tap to the later confirmation, which applies the change and clears them.
 */
#include "src/ui/settings/home_settings/group_rule_actions.h"

#include <optional>
#include <utility>

#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"

namespace tavik::home_settings {

void toggle_group_rule(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                       const std::string& group_key, std::size_t index, bool on) {
  if (toast::refuse_in_le_mode()) return;
  // Pill 0 works the opposite way to the others: turning it off is immediate and turning it on
  // needs the dialog.
  if (index == 0) {
    if (on) {
      change_group_rule(rules, group_key, 0, false);
    } else {
      // Emptied before the dialog opens, so a phrase typed for an earlier group does not count for
      // this one.
      state.group_phrase.set("");
      state.group_dialog_target.set(group_key);
    }
    return;
  }
  if (on) {
    state.pending_turn_off.set(
        RuleTurnOff{group_key, index, std::string(kRulePillLabels.at(index)) + " for this group"});
  } else {
    change_group_rule(rules, group_key, index, true);
  }
}

void allow_group_direct_messages(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                                 const std::string& group_key) {
  change_group_rule(rules, group_key, 0, true);
  state.group_dialog_target.set(std::nullopt);
}

void confirm_rule_turn_off(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules) {
  const std::optional<RuleTurnOff> request = state.pending_turn_off.peek();
  if (!request) {
    state.pending_turn_off.set(std::nullopt);
    return;
  }
  // The callback owns a copy of the request, because it may run after this function has returned.
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.edit_channel,
                      "Turn off " + request->label + " \u2014 are you sure you want to proceed?", "Turn off",
                      [state, rules, request = *request] { apply_rule_turn_off(state, rules, request); });
}

void apply_rule_turn_off(const HomeSettingsState& state, veltra::Signal<HomeGroupRulesMap> rules,
                         const RuleTurnOff& request) {
  change_group_rule(rules, request.group_key, request.index, false);
  state.pending_turn_off.set(std::nullopt);
}

}  // namespace tavik::home_settings
