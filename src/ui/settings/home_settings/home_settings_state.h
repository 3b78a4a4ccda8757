#pragma once
// The state of the Home Settings screen: its explanation sheet, the three
// typed-phrase dialogs and the pending rule turn-off. The shell owns it
// (use_home_settings_state in its own render) and keeps it while the shell
// lives, so a dialog left open is open again when the screen reopens; a
// dialog clears its phrase only when it is opened. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/signal.h"

namespace tavik::home_settings {

// A rule switch waiting for its turn-off confirmation.
struct RuleTurnOff {
  std::string group_key;
  std::size_t index = 1;  // 1 to 4: "All", "@everyone", "@you", "@role"
  std::string label;      // the pill's label + " for this group"
  bool operator==(const RuleTurnOff&) const = default;
};

struct HomeSettingsState {
  veltra::Signal<std::optional<std::string>> info_text;  // the explanation sheet
  veltra::Signal<bool> username_dialog_open;
  veltra::Signal<std::string> username_phrase;
  veltra::Signal<bool> email_dialog_open;
  veltra::Signal<std::string> email_phrase;
  veltra::Signal<std::optional<std::string>> group_dialog_target;  // a group key
  veltra::Signal<std::string> group_phrase;
  veltra::Signal<std::optional<RuleTurnOff>> pending_turn_off;
  bool operator==(const HomeSettingsState&) const = default;
};

// A hook: the signals live in the calling component's scope.
HomeSettingsState use_home_settings_state();

// Whether the typed text, trimmed and lower-cased, is the phrase lower-cased.
bool phrase_matches(std::string_view typed, std::string_view phrase);

inline constexpr std::string_view kScammerPhrase =
    "I understand turning this on means scammers can contact me";
inline constexpr std::string_view kEmailPhrase = "i confirm i allow anyone to find me by email";

}  // namespace tavik::home_settings
