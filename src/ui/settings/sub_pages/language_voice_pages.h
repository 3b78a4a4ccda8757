#pragma once
// The "Language" page (a tick on the chosen language; the choice changes
// nothing else) and the "Voice" page (four input switches). Both keep their
// choice only in the settings screen's state; in Law Enforcement mode a
// change is refused with the toast. Main thread only.

#include <array>
#include <string_view>

#include "src/ui/settings/sub_pages/sub_page_states.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings_sub_pages {

inline constexpr std::array<std::string_view, 8> kLanguages = {
    "English (US)", "English (UK)", "Chinese (Simplified)", "Chinese (Traditional)", "Malay", "Tamil",
    "Japanese",     "Korean"};

void on_language_pick(veltra::Signal<int> selected_language, int index);
veltra::Element language_page(veltra::Signal<int> selected_language);

// A click anywhere on the line flips `value`, refused in Law Enforcement
// mode; the switch's own handler does nothing.
void on_switch_row_click(veltra::Signal<bool> value);
veltra::Element settings_switch_row(std::string_view label, veltra::Signal<bool> value);

veltra::Element voice_page(const VoiceSwitches& v);

}  // namespace tavik::settings_sub_pages
