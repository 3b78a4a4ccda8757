#pragma once
// The five ways people can reach the user, shown as pills on the Home
// Settings screen. Friends list and Phone number are always on; Nearby shows
// NEARBY_VISIBLE (changed on the Nearby tab only); Username and Email are the
// two findability switches, turned off at once and on only through a typed
// phrase. Main thread only.

#include <array>
#include <string_view>

#include "src/ui/settings/home_settings/home_settings_state.h"
#include "veltra/vdom/element.h"

namespace tavik::home_settings {

enum class ReachKind { LockedOn, StatusNearby, Toggle, EmailToggle };

struct ReachabilityPath {
  std::string_view label;
  ReachKind kind;
};

inline constexpr std::array<ReachabilityPath, 5> kReachabilityPaths = {{
    {"Friends list", ReachKind::LockedOn},
    {"Phone number", ReachKind::LockedOn},
    {"Nearby", ReachKind::StatusNearby},
    {"Username", ReachKind::Toggle},
    {"Email", ReachKind::EmailToggle},
}};

// Whether the path's pill shows on. Reads the switches (subscribes).
bool reachability_on(ReachKind kind);

// The explanation sheet's text for a pill's label.
std::string_view reachability_explanation(std::string_view label);

// A tap on a pill: Username or Email on -> off at once, with the
// explanation; off -> its dialog opens with an empty phrase; any other pill
// only explains itself.
void reachability_pill_tap(const HomeSettingsState& state, std::string_view label);

// "Turn on" of the two findability dialogs (run only once the phrase
// matches); each closes its dialog.
void confirm_username_findability(const HomeSettingsState& state);
void confirm_email_findability(const HomeSettingsState& state);

// The strip of the five pills.
veltra::Element reachability_pills(const HomeSettingsState& state);

}  // namespace tavik::home_settings
