/*
 * Creates the screen's signals and compares typed confirmation phrases.
 */
#include "src/ui/settings/home_settings/home_settings_state.h"

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "veltra/vdom/hooks.h"

namespace tavik::home_settings {

HomeSettingsState use_home_settings_state() {
  // The initialisers are positional and must follow the field order of HomeSettingsState; several
  // signals share a type, so two swapped lines would still compile.
  return HomeSettingsState{
      veltra::use_signal([] { return std::optional<std::string>{}; }),
      veltra::use_signal([] { return false; }),
      veltra::use_signal([] { return std::string{}; }),
      veltra::use_signal([] { return false; }),
      veltra::use_signal([] { return std::string{}; }),
      veltra::use_signal([] { return std::optional<std::string>{}; }),
      veltra::use_signal([] { return std::string{}; }),
      veltra::use_signal([] { return std::optional<RuleTurnOff>{}; }),
  };
}

// Only the ends of the typed text are trimmed; spacing and punctuation inside must match exactly,
// so a trailing full stop fails.
bool phrase_matches(std::string_view typed, std::string_view phrase) {
  return models::ascii_lower(models::trim_white_space(typed)) == models::ascii_lower(phrase);
}

}  // namespace tavik::home_settings
