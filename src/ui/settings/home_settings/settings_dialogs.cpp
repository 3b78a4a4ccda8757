/*
 * Builds the three dialogs of the screen on one shared overlay and card style. The explanation
 * sheet and the turn-off confirmation show themselves whenever their optional signal holds a value
 * and close by clearing it. The phrase dialog has no such signal and relies on its caller for
 * being open, closing and the action. In all three the overlay's close callback does the same as
 * the dismissing button.
 */
#include "src/ui/settings/home_settings/settings_dialogs.h"

#include <utility>

#include "src/ui/components/overlay.h"
#include "veltra/vdom/html.h"

namespace tavik::home_settings {

namespace {

constexpr components::OverlayLook kOverlay{
    .z_index = 9999, .backdrop = "rgba(0, 0, 0, 0.55)", .padding = "20px"};
// The style pieces are joined as plain text, so each one that can be followed by another has to
// end with a semicolon and a space.
constexpr std::string_view kCard =
    "width: 100%; box-sizing: border-box; padding: 18px; border-radius: 14px; "
    "border: 0.5px solid var(--tc-separator); background: var(--tc-bg-secondary); "
    "color: var(--tc-text-primary); box-shadow: 0 12px 32px rgba(0, 0, 0, 0.45); ";
constexpr std::string_view kButtonRow =
    "display: flex; gap: 10px; justify-content: flex-end; margin-top: 14px;";
constexpr std::string_view kButton =
    "padding: 8px 14px; border-radius: 8px; border: none; font-size: 14px; font-weight: 600; ";
constexpr std::string_view kPlainButton =
    "background: var(--tc-bg-primary); color: var(--tc-text-primary); cursor: pointer;";
// No cursor is set here, because it depends on use: phrase_dialog picks one by whether the phrase
// matches, and the confirmation adds a pointer.
constexpr std::string_view kAccentButton = "background: var(--tc-accent-fill); color: #FFFFFF; ";

// Joins through std::string because two string_views can't simply be added with +.
std::string css(std::string_view a, std::string_view b) { return std::string(a).append(b); }

veltra::Element overlay(std::string_view card_width, std::function<void()> close,
                        veltra::Element card_content) {
  // The card is moved into the vector; a braced initializer list would have to copy it.
  std::vector<veltra::Element> content;
  content.push_back(std::move(card_content));
  return components::overlay({.name = "home-settings-dialog",
                              .look = kOverlay,
                              .on_close = std::move(close),
                              .card_style = css(kCard, card_width)},
                             std::move(content));
}

}  // namespace

veltra::Element explanation_sheet(veltra::Signal<std::optional<std::string>> info_text) {
  using namespace veltra::html;
  const std::optional<std::string>& text = info_text.read();
  // Tests for a missing value, not for an empty text: an empty string would still open the sheet,
  // with only "OK" in it.
  if (!text) return veltra::empty();
  // One closure serves both the overlay and "OK". It holds its own handle on the signal, as it
  // runs after this render is over.
  auto clear = [info_text] { info_text.set(std::nullopt); };
  return overlay(
      "max-width: 320px;", clear,
      div({}, p({style("margin: 0; font-size: 14px; line-height: 1.4; white-space: pre-wrap;")}, *text),
          div({style(kButtonRow)}, button({style(css(kButton, kPlainButton)), on_click(clear)}, "OK"))));
}

veltra::Element phrase_dialog(PhraseDialog dialog) {
  using namespace veltra::html;
  // Reading the typed text subscribes the dialog, so every keystroke re-evaluates the match and
  // with it the look and state of "Turn on".
  const bool matches = phrase_matches(dialog.typed.read(), dialog.phrase);
  auto typed = dialog.typed;
  // The phrase is copied into a std::string because dialog.phrase is only a view and the click
  // comes later than the render.
  auto turn_on = [typed, phrase = std::string(dialog.phrase), action = dialog.turn_on] {
    // Checked again at click time against the current text, so the action doesn't depend on the
    // disabled attribute alone.
    if (phrase_matches(typed.peek(), phrase)) action();
  };
  // The style only signals the state; it is disabled(!matches) further down that blocks the
  // button.
  const std::string turn_on_style =
      css(kButton, kAccentButton) +
      (matches ? "cursor: pointer; opacity: 1;" : "cursor: not-allowed; opacity: 0.5;");
  return overlay(
      "max-width: 340px;", dialog.close,
      div({}, h3({style("margin: 0 0 8px; font-size: 16px; font-weight: 700;")}, std::string(dialog.title)),
          p({style("margin: 0 0 10px; font-size: 13px; line-height: 1.45; white-space: pre-wrap;")},
            std::string(dialog.body)),
          p({style("margin: 0 0 6px; font-size: 13px;")}, "To turn it on, type this sentence exactly:"),
          div({style(
                  "margin-bottom: 8px; padding: 8px; border-radius: 8px; background: var(--tc-bg-primary); "
                  "font-size: 13px; font-weight: 700; user-select: all;")},
              std::string(dialog.phrase)),
          input({type("text"), placeholder("Type the sentence above"), autocomplete("off"),
                 value(dialog.typed.read()),
                 style("width: 100%; box-sizing: border-box; padding: 8px; border-radius: 8px; "
                       "border: 0.5px solid var(--tc-separator); background: var(--tc-input-bg); "
                       "color: var(--tc-text-primary); font-size: 13px;"),
                 on_input([typed](veltra::FormData& e) { typed.set(e.value); })}),
          div({style(kButtonRow)},
              button({style(css(kButton, kPlainButton)), on_click([close = dialog.close] { close(); })},
                     "Cancel"),
              button({style(turn_on_style), disabled(!matches), on_click(turn_on)}, "Turn on"))));
}

// "Confirm" just runs the callback and leaves the pending request alone, so what happens to it on
// that path is up to the caller.
veltra::Element turn_off_confirmation(veltra::Signal<std::optional<RuleTurnOff>> pending,
                                      std::function<void()> confirm) {
  using namespace veltra::html;
  const std::optional<RuleTurnOff>& request = pending.read();
  if (!request) return veltra::empty();
  // Clearing the request is what closes the dialog, since the next render then returns empty.
  auto cancel = [pending] { pending.set(std::nullopt); };
  return overlay(
      "max-width: 320px;", cancel,
      div({}, p({style("margin: 0; font-size: 15px; font-weight: 600;")}, "Turn off " + request->label + "?"),
          div({style(kButtonRow)}, button({style(css(kButton, kPlainButton)), on_click(cancel)}, "Cancel"),
              button({style(css(kButton, kAccentButton) + "cursor: pointer;"),
                      on_click([confirm = std::move(confirm)] { confirm(); })},
                     "Confirm"))));
}

}  // namespace tavik::home_settings
