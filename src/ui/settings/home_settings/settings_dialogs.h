#pragma once
// The dialogs of the Home Settings screen. Each is an overlay over the whole
// window holding a card; a tap on the card never reaches the overlay, and a
// tap on the overlay closes the dialog as its cancel button does. Render
// helpers for the screen's own render; main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/settings/home_settings/home_settings_state.h"
#include "veltra/vdom/element.h"

namespace tavik::home_settings {

// The info text with "OK"; both clear it. Nothing while no text is set.
veltra::Element explanation_sheet(veltra::Signal<std::optional<std::string>> info_text);

struct PhraseDialog {
  std::string_view title;
  std::string_view body;
  std::string_view phrase;
  veltra::Signal<std::string> typed;
  std::function<void()> close;    // "Cancel" and the overlay; the phrase is kept
  std::function<void()> turn_on;  // "Turn on", only while the phrase matches
};

// The typed-phrase dialog: the caller renders it only while it is open.
veltra::Element phrase_dialog(PhraseDialog dialog);

// "Turn off <label>?" with "Cancel" (and the overlay), which clears the
// pending turn-off, and "Confirm". Nothing while none is pending.
veltra::Element turn_off_confirmation(veltra::Signal<std::optional<RuleTurnOff>> pending,
                                      std::function<void()> confirm);

}  // namespace tavik::home_settings
