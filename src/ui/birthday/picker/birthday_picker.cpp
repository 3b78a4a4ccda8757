/*
 * Builds a birthday picker from three segment buttons and one list panel. A click on a segment
 * sets the open signal, which decides the list that is rendered, and an effect then runs a script
 * that places the panel by its button. A click on an entry writes its number as text into that
 * field's signal, calls on_change or else saves the three fields, and closes the list. The script
 * finds its elements by id, so the elements and the script must take their ids from the same
 * helpers.
 */
#include "src/ui/birthday/picker/birthday_picker.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "src/models/decimal.h"
#include "src/models/script_literal.h"
#include "src/models/white_space.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/birthday/sync/birthday_sync.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::birthday {

namespace {

using veltra::Element;

// The last entry of the year list and also the lowest year that the day list accepts as known.
constexpr std::int32_t kFirstYear = 1900;
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr const char* kRow = "display: inline-flex; align-items: stretch;";
// The corner position is only a start, since birthday_panel_script sets left and top. The height
// limit with its own scrolling is what lets the script centre an entry.
constexpr const char* kPanel =
    "position: fixed; left: 0; top: 0; z-index: 2147483600; max-height: 240px; overflow-y: auto; "
    "min-width: 110px; background: #1E1F22; color: #FFFFFF; border: 1px solid #3F4147; border-radius: 8px; "
    "padding: 4px 0; box-shadow: 0 8px 24px rgba(0,0,0,0.45);";

// Values above 4294967295 give none. Without that test the cast would wrap, and 4294967297 would
// pass as month 1.
std::optional<std::uint32_t> unsigned_field(std::string_view text) {
  auto value = models::parse_u64(text);
  if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<std::int32_t> signed_field(std::string_view text) {
  auto value = models::parse_i64(models::trim_white_space(text));
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

// The words become part of element ids. None has no word, and the callers here build ids only for
// a day, month or year list.
std::string_view list_word(BirthdayList list) {
  switch (list) {
    case BirthdayList::Day:
      return "day";
    case BirthdayList::Month:
      return "month";
    case BirthdayList::Year:
      return "year";
    case BirthdayList::None:
      break;
  }
  return "";
}

// The left segment rounded on the left, the right one on the right, the
// middle one square; no border between them.
std::string segment_style(BirthdayList list) {
  // The border for all sides must come first: in a style, a later declaration wins, so the
  // additions below can take single sides away.
  std::string s =
      "height: 34px; padding: 0 10px; background: #1E1F22; color: #FFFFFF; font-size: 12px; cursor: pointer; "
      "border: 1px solid #3F4147;";
  switch (list) {
    case BirthdayList::Day:
      s += " min-width: 44px; border-radius: 8px 0 0 8px; border-right: none;";
      break;
    case BirthdayList::Month:
      s += " min-width: 56px; border-radius: 0; border-left: none; border-right: none;";
      break;
    default:
      s += " min-width: 72px; border-radius: 0 8px 8px 0; border-left: none;";
      break;
  }
  return s;
}

std::string entry_style(bool selected) {
  // The text stops after "background: " so that the fill can follow; a further property has to go
  // after the fill.
  std::string s =
      "display: block; width: 100%; padding: 6px 14px; border: none; color: #FFFFFF; font-size: 12px; "
      "text-align: left; cursor: pointer; background: ";
  s += selected ? "var(--tc-accent-fill);" : "transparent;";
  return s;
}

std::string pill_id(BirthdayList list) { return fmt::format("app-bday-pill-{}", list_word(list)); }
std::string panel_id(BirthdayList list) { return fmt::format("app-bday-panel-{}", list_word(list)); }
std::string item_id(BirthdayList list, std::int64_t number) {
  return fmt::format("birthday-{}-item-{}", list_word(list), number);
}

// The signal returned stands for the caller's field: list_panel sets it, and the save then finds
// the new text through the props.
veltra::Signal<std::string> field_of(const BirthdayPickerProps& p, BirthdayList list) {
  return list == BirthdayList::Day ? p.day : list == BirthdayList::Month ? p.month : p.year;
}

std::string segment_text(const BirthdayPickerProps& p, BirthdayList list) {
  const std::string& text = field_of(p, list).read();
  // The month field holds a number but shows a name: "7" shows Jul, while "13" or a text that is
  // no number shows MMM. Day and year show their text as it is.
  if (list == BirthdayList::Month) {
    const auto month = unsigned_field(text);
    const std::string_view name = month ? month_abbreviation(*month) : std::string_view();
    return name.empty() ? "MMM" : std::string(name);
  }
  if (text.empty()) return list == BirthdayList::Day ? "DD" : "YYYY";
  return text;
}

Element list_panel(const BirthdayPickerProps& p, BirthdayList list, const std::function<void()>& on_posted) {
  using namespace veltra::html;
  const std::int32_t this_year = local_today().year;
  std::vector<std::int64_t> numbers;
  if (list == BirthdayList::Day) {
    for (std::uint32_t d : birthday_day_entries(p.month.read(), p.year.read(), this_year))
      numbers.push_back(d);
  } else if (list == BirthdayList::Month) {
    for (std::uint32_t m = 1; m <= 12; ++m) numbers.push_back(m);
  } else {
    for (std::int32_t y : birthday_year_entries(this_year)) numbers.push_back(y);
  }
  const auto field = field_of(p, list);
  // An empty optional equals no number, so a field without a readable number leaves all entries
  // unselected.
  const auto chosen = signed_field(field.read());
  std::vector<Element> entries;
  entries.reserve(numbers.size());
  for (std::int64_t number : numbers) {
    // The number stays the key, the id and the stored value; a month's name is only its label, so
    // choosing Jul stores "7".
    const std::string text = list == BirthdayList::Month
                                 ? std::string(month_abbreviation(static_cast<std::uint32_t>(number)))
                                 : std::to_string(number);
    entries.push_back(button({key(std::to_string(number)), id(item_id(list, number)),
                              style(entry_style(chosen == number)), on_click([p, field, number, on_posted] {
                                // The field is set before anything else because the save below, or
                                // the caller's on_change, reads the fields and must find the new
                                // choice there.
                                field.set(std::to_string(number));
                                // With on_change the saving is left to the caller, and on_posted
                                // is not used.
                                if (p.on_change) {
                                  p.on_change();
                                } else {
                                  save_birthday_fields(p.day.peek(), p.month.peek(), p.year.peek(),
                                                       on_posted);
                                }
                                p.open.set(BirthdayList::None);
                              })},
                             text));
  }
  return div({id(panel_id(list)), style(kPanel)}, std::move(entries));
}

}  // namespace

// The empty answer for a month outside 1 to 12 is what segment_text turns into its placeholder.
std::string_view month_abbreviation(std::uint32_t month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view();
}

std::vector<std::uint32_t> birthday_day_entries(std::string_view month_text, std::string_view year_text,
                                                std::int32_t current_year) {
  std::uint32_t count = 31;
  const auto month = unsigned_field(month_text);
  if (month && *month >= 1 && *month <= 12) {
    const auto year = signed_field(year_text);
    // A year that is missing, before 1900 or still to come counts as unknown and is treated as a
    // common year. February then offers 28 days; with 2024 chosen it offers 29.
    const bool known_year = year && *year >= kFirstYear && *year <= current_year;
    count = days_in_month(known_year ? *year : 2001, *month);  // 2001: a common year
  }
  std::vector<std::uint32_t> days;
  for (std::uint32_t d = 1; d <= count; ++d) days.push_back(d);
  return days;
}

std::vector<std::int32_t> birthday_year_entries(std::int32_t current_year) {
  std::vector<std::int32_t> years;
  // Newest first, so the current year heads the list. A current year before 1900 gives an empty
  // list.
  for (std::int32_t y = current_year; y >= kFirstYear; --y) years.push_back(y);
  return years;
}

void save_birthday_fields(std::string_view day, std::string_view month, std::string_view year,
                          std::function<void()> on_posted) {
  const auto d = unsigned_field(day);
  const auto m = unsigned_field(month);
  const auto y = signed_field(year);
  // Until all three fields hold numbers nothing is saved and on_posted is not called, so the first
  // choices in an empty picker do no more than fill their fields.
  if (!d || !m || !y) return;
  set_birthday(*d, *m, *y, std::move(on_posted));
}

// The panel goes 6 pixels below the button, or above it when it would come within 8 pixels of the
// window's bottom. With a button from 600 to 634, a panel 240 high and a window of 800, 640 + 240
// is over 792, so top becomes 600 - 6 - 240 = 354. The outer Math.max wins, so a panel taller than
// the window starts at 8.
std::string birthday_panel_script(std::string_view pill, std::string_view panel,
                                  std::string_view centred_item) {
  // Doubled braces are how fmt writes a single one. The ids pass through script_string, which
  // makes them literals of the script. The script ends quietly if the list has closed before the
  // frame runs.
  return fmt::format(
      "const pillId = {}, panelId = {}, itemId = {};\n"
      "requestAnimationFrame(() => {{\n"
      "  const pill = document.getElementById(pillId);\n"
      "  const panel = document.getElementById(panelId);\n"
      "  if (!pill || !panel) return;\n"
      "  const r = pill.getBoundingClientRect();\n"
      "  const w = panel.offsetWidth || 110, h = panel.offsetHeight || 200;\n"
      "  const vw = window.innerWidth, vh = window.innerHeight;\n"
      "  let top = r.bottom + 6;\n"
      "  if (top + h > vh - 8) top = r.top - 6 - h;\n"
      "  top = Math.max(8, Math.min(top, vh - h - 8));\n"
      "  const left = Math.max(8, Math.min(r.left, vw - w - 8));\n"
      "  panel.style.left = left + \"px\";\n"
      "  panel.style.top = top + \"px\";\n"
      "  const item = itemId ? document.getElementById(itemId) : null;\n"
      "  if (item) panel.scrollTop = item.offsetTop - (panel.clientHeight - item.offsetHeight) / 2;\n"
      "}});\n",
      models::script_string(pill), models::script_string(panel), models::script_string(centred_item));
}

Element BirthdayPicker(const BirthdayPickerProps& props) {
  using namespace veltra::html;
  const auto posted = veltra::use_context<BirthdayPosted>();
  // The effect and the click handlers run after this call has returned, so they capture a copy and
  // not the parameter.
  const BirthdayPickerProps p = props;
  // Each time a list opens, the panel is placed once the page has laid it out.
  veltra::use_effect([p] {
    const BirthdayList list = p.open.read();
    if (list == BirthdayList::None) return;
    std::string centred;
    // Only the year list is centred: in 2026 it has 127 entries, far more than the panel shows.
    // Without a readable year it goes to the current one, the first entry. The other lists pass an
    // empty id, for which the script looks up no item.
    if (list == BirthdayList::Year) {
      const auto year = signed_field(p.year.peek());
      centred = item_id(list, year ? *year : local_today().year);
    }
    veltra::evaluate(birthday_panel_script(pill_id(list), panel_id(list), centred));
  });

  std::vector<Element> segments;
  for (BirthdayList list : {BirthdayList::Day, BirthdayList::Month, BirthdayList::Year}) {
    // One signal holds the open list, so a click on another segment swaps the lists and a click on
    // the open one closes it.
    segments.push_back(button({id(pill_id(list)), style(segment_style(list)), on_click([p, list] {
                                 p.open.set(p.open.peek() == list ? BirthdayList::None : list);
                               })},
                              segment_text(p, list)));
  }
  const BirthdayList open = p.open.read();
  return div({class_("app-bday-picker"), style("position: relative; display: inline-block;")},
             div({style(kRow)}, std::move(segments)),
             open == BirthdayList::None ? veltra::empty() : list_panel(p, open, posted.on_posted));
}

}  // namespace tavik::birthday
