/*
 * Builds the language list and the voice switches over signals that the caller passes in, so no
 * state is kept here. Rendering reads the signals, and a click goes to one of two handlers that
 * first ask refuse_in_le_mode and only then write. A new control should take the same path, or it
 * would still change settings in Law Enforcement mode.
 */
#include "src/ui/settings/sub_pages/language_voice_pages.h"

#include <string>
#include <vector>

#include "src/ui/components/toggle.h"
#include "src/ui/state/toast/le_refusal.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_sub_pages {

namespace {

using veltra::Element;

// Hiding the overflow clips the rows and their separators to the card's rounded corners.
constexpr const char* kCard = "background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;";

Element voice_heading(std::string_view text) {
  using namespace veltra::html;
  return div({style("padding: 14px 16px; font-size: 13px; font-weight: 600; color: var(--tc-text-secondary); "
                    "text-transform: uppercase;")},
             std::string(text));
}

}  // namespace

// The index is a position in kLanguages, so reordering that list changes which language a held
// index means.
void on_language_pick(veltra::Signal<int> selected_language, int index) {
  if (toast::refuse_in_le_mode()) return;
  selected_language.set(index);
}

Element language_page(veltra::Signal<int> selected_language) {
  using namespace veltra::html;
  const int selected = selected_language.read();
  std::vector<Element> lines;
  // An index outside the list matches no row, so no tick is drawn.
  for (int i = 0; i < static_cast<int>(kLanguages.size()); ++i) {
    const std::string line_key = "lang-" + std::to_string(i);
    lines.push_back(div(
        {key(line_key), attr("data-app-test", line_key),
         style("display: flex; justify-content: space-between; align-items: center; padding: 14px 16px; "
               "border-bottom: 0.5px solid var(--tc-separator); cursor: pointer;"),
         on_click([selected_language, i] { on_language_pick(selected_language, i); })},
        span({style("font-size: 16px;")}, std::string(kLanguages[static_cast<std::size_t>(i)])),
        i == selected
            ? span({attr("data-app-test", "lang-tick"), style("color: var(--tc-accent); font-size: 18px;")},
                   "\u2713")
            : veltra::empty()));
  }
  return div({style(kCard)}, std::move(lines));
}

void on_switch_row_click(veltra::Signal<bool> value) {
  if (toast::refuse_in_le_mode()) return;
  // The value is peeked at click time rather than captured at render, so the flip starts from the
  // current state.
  value.set(!value.peek());
}

// The label doubles as part of the test hook, spaces and capitals included, as in
// "switch-row-Noise Suppression"; rewording a label changes the hook too.
Element settings_switch_row(std::string_view label, veltra::Signal<bool> value) {
  using namespace veltra::html;
  return div({attr("data-app-test", "switch-row-" + std::string(label)),
              style("display: flex; justify-content: space-between; align-items: center; padding: 14px 16px; "
                    "border-bottom: 0.5px solid var(--tc-separator); cursor: pointer;"),
              on_click([value] { on_switch_row_click(value); })},
             span({style("font-size: 16px;")}, std::string(label)),
             veltra::component(components::Toggle,
                               {.checked = value.read(), .disabled = false, .on_change = [] {}}));
}

Element voice_page(const VoiceSwitches& v) {
  using namespace veltra::html;
  return div({}, voice_heading("Input Mode"),
             div({style(kCard)}, settings_switch_row("Voice Activity Detection", v.voice_activity_detection)),
             voice_heading("Voice Processing"),
             div({style(kCard)}, settings_switch_row("Noise Suppression", v.noise_suppression),
                 settings_switch_row("Echo Cancellation", v.echo_cancellation),
                 settings_switch_row("Auto Gain Control", v.auto_gain_control)));
}

}  // namespace tavik::settings_sub_pages
