/*
 * Creates the signals that the sub pages share, with their starting values: empty birthday texts,
 * a closed list, language 0 and all voice switches on.
 */
#include "src/ui/settings/sub_pages/sub_page_states.h"

#include "veltra/vdom/hooks.h"

namespace tavik::settings_sub_pages {

SubPageStates use_sub_page_states() {
  using veltra::use_signal;
  const auto text = [] { return std::string(); };
  // Braced initialisers are evaluated from left to right, so the hooks run in the same order on
  // each render.
  return SubPageStates{
      .birthday = {.birthday_day_text = use_signal(text),
                   .birthday_month_text = use_signal(text),
                   .birthday_year_text = use_signal(text),
                   .birthday_error = use_signal(text),
                   .open_list = use_signal(birthday::BirthdayList::None)},
      .selected_language = use_signal(0),
      .voice = {.voice_activity_detection = use_signal(true),
                .noise_suppression = use_signal(true),
                .echo_cancellation = use_signal(true),
                .auto_gain_control = use_signal(true)},
  };
}

}  // namespace tavik::settings_sub_pages
