#pragma once
// The state of the Birthday, Language and Voice pages, owned by SettingsView
// so that it lasts while the screen shows and starts again with each mount
// (the language and the voice switches are not stored anywhere). Main
// thread only.

#include <string>

#include "src/ui/birthday/picker/birthday_picker.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings_sub_pages {

struct BirthdayFields {
  veltra::Signal<std::string> birthday_day_text;
  veltra::Signal<std::string> birthday_month_text;
  veltra::Signal<std::string> birthday_year_text;
  veltra::Signal<std::string> birthday_error;  // empty: none
  veltra::Signal<birthday::BirthdayList> open_list;
  bool operator==(const BirthdayFields&) const = default;
};

struct VoiceSwitches {
  veltra::Signal<bool> voice_activity_detection;
  veltra::Signal<bool> noise_suppression;
  veltra::Signal<bool> echo_cancellation;
  veltra::Signal<bool> auto_gain_control;
  bool operator==(const VoiceSwitches&) const = default;
};

struct SubPageStates {
  BirthdayFields birthday;
  veltra::Signal<int> selected_language;
  VoiceSwitches voice;
  bool operator==(const SubPageStates&) const = default;
};

// A hook of the owning component.
SubPageStates use_sub_page_states();

}  // namespace tavik::settings_sub_pages
