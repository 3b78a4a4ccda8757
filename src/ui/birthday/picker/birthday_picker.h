#pragma once
// BirthdayPicker: a row of three segment buttons (day, month, year), each
// opening a floating list of its values. Choosing an entry writes its number
// into the field, saves the birthday when all three fields parse (the result
// is not shown: screens that show the errors give `on_change`, which then
// saves in place of the picker and calls set_birthday itself) and closes the
// list. The host provides birthday::BirthdayPosted in its
// component context (its callback may be empty). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::birthday {

enum class BirthdayList { None, Day, Month, Year };

struct BirthdayPickerProps {
  veltra::Signal<std::string> day;
  veltra::Signal<std::string> month;
  veltra::Signal<std::string> year;
  veltra::Signal<BirthdayList> open;  // the list shown, if any
  veltra::Callback<> on_change;       // may be empty
  bool operator==(const BirthdayPickerProps&) const = default;
};

veltra::Element BirthdayPicker(const BirthdayPickerProps& props);

// The day list: 1 to 31 while the month field holds no month 1 to 12; the
// month's length in the chosen year when the year field parses and lies in
// 1900 to `current_year`; else its length in a common year.
std::vector<std::uint32_t> birthday_day_entries(std::string_view month, std::string_view year,
                                                std::int32_t current_year);

// `current_year` down to 1900.
std::vector<std::int32_t> birthday_year_entries(std::int32_t current_year);

// "Jan" to "Dec"; empty for a number outside 1 to 12.
std::string_view month_abbreviation(std::uint32_t month);

// The save handler: set_birthday with the three fields when day and month
// parse as unsigned numbers and the trimmed year as a signed one.
void save_birthday_fields(std::string_view day, std::string_view month, std::string_view year,
                          std::function<void()> on_posted);

// The page script that places the open panel under (or above) its segment
// and, for the year list, centres the entry `centred_item` (may be empty).
std::string birthday_panel_script(std::string_view pill_id, std::string_view panel_id,
                                  std::string_view centred_item);

}  // namespace tavik::birthday
