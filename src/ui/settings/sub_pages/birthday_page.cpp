/*
 * Keeps the birthday editor in step with the stored birthday and carries an edit back to it. An
 * effect copies PROFILE_BIRTHDAY into the field texts, the picker edits those texts, and its
 * change callback parses them and hands the numbers to set_birthday. A refusal travels back
 * through the birthday_error signal, which the editor reads to show a red box. In Law Enforcement
 * mode none of this is mounted; a plain card is built from the inspected snapshot instead.
 */
#include "src/ui/settings/sub_pages/birthday_page.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "src/models/decimal.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/birthday/sync/birthday_sync.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_sub_pages {

namespace {

using veltra::Element;

constexpr const char* kCard = "background: var(--tc-bg-primary); border-radius: 12px; padding: 20px;";
constexpr const char* kTitle = "font-size: 18px; font-weight: 700; margin-bottom: 6px;";

// The range check comes before the cast because narrowing would wrap: 4294967297 would otherwise
// turn into 1 and pass for a real day or month.
std::optional<std::uint32_t> field_number(std::string_view text) {
  const auto value = models::parse_u64(text);
  if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// Skips the set when the text already matches, so a sync that changes nothing does not write to
// the signals the picker works on.
void write_if_changed(const veltra::Signal<std::string>& field, std::string text) {
  if (field.peek() != text) field.set(std::move(text));
}

// The page's own component, so that the sync runs while it shows and the
// picker finds the context it needs.
Element BirthdayEditor(const BirthdayFields& f) {
  using namespace veltra::html;
  veltra::provide_context(birthday::BirthdayPosted{});
  // The effect takes its own copy of the fields, since the reference passed to this render may be
  // gone when it runs again. The bare read ties it to the stored birthday; sync_birthday_fields
  // only peeks at that value, so without the read a later change would not bring the fields up to
  // date.
  veltra::use_effect([f] {
    (void)birthday::PROFILE_BIRTHDAY.read();
    sync_birthday_fields(f);
  });
  const std::string& error = f.birthday_error.read();
  return div(
      {attr("data-app-test", "birthday-card"), style(kCard)}, div({style(kTitle)}, "Set your birthday"),
      div({style("font-size: 13px; color: var(--tc-text-secondary); line-height: 1.5; margin-bottom: 18px;")},
          "Used to confirm you're 18 or older for Nearby and the Global Lobby. This is private \u2014 nobody "
          "else sees your birthday."),
      div({style("display: flex; gap: 10px; margin-bottom: 12px; align-items: center;")},
          veltra::component(birthday::BirthdayPicker, {.day = f.birthday_day_text,
                                                       .month = f.birthday_month_text,
                                                       .year = f.birthday_year_text,
                                                       .open = f.open_list,
                                                       .on_change = [f] { on_birthday_save(f); }})),
      error.empty()
          ? veltra::empty()
          : div({attr("data-app-test", "birthday-error"),
                 style("background: rgba(237,66,69,0.12); border: 1px solid rgba(237,66,69,0.4); "
                       "border-radius: 8px; padding: 10px 12px; margin-bottom: 12px; color: #ED4245; "
                       "font-size: 13px; font-weight: 600;")},
                error));
}

// Without a snapshot the fallbacks are an empty text, false and 0, which the two helpers turn into
// "Not set" and "Not confirmed".
Element le_birthday_card() {
  using namespace veltra::html;
  const auto& snapshot = le_inspect_data::LE_INSPECT_STATE.read();
  const std::string text = snapshot ? snapshot->profile_birthday_full() : std::string();
  const bool confirmed = snapshot && snapshot->profile_birthday_confirmed();
  const std::int64_t set_at = snapshot ? snapshot->profile_birthday_set_at_ms() : 0;
  return div({attr("data-app-test", "le-birthday-card"), style(kCard)},
             div({attr("data-app-test", "le-birthday-title"), style(kTitle)}, le_birthday_title(text)),
             div({attr("data-app-test", "le-birthday-line"),
                  style("font-size: 13px; color: var(--tc-text-secondary); line-height: 1.5;")},
                 le_birthday_line(confirmed, set_at)));
}

}  // namespace

// A stored value that does not parse falls back to a default BirthdayParts. Zero days and months,
// and years below 1, become empty texts; day 5 of month 3 in 2001 gives "5", "3" and "2001".
void sync_birthday_fields(const BirthdayFields& f) {
  const auto parts = birthday::parse_birthday(birthday::PROFILE_BIRTHDAY.peek());
  const birthday::BirthdayParts p = parts.value_or(birthday::BirthdayParts{});
  write_if_changed(f.birthday_day_text, p.day != 0 ? std::to_string(p.day) : std::string());
  write_if_changed(f.birthday_month_text, p.month != 0 ? std::to_string(p.month) : std::string());
  write_if_changed(f.birthday_year_text, p.year >= 1 ? std::to_string(p.year) : std::string());
}

void on_birthday_save(const BirthdayFields& f) {
  const auto day = field_number(f.birthday_day_text.peek());
  const auto month = field_number(f.birthday_month_text.peek());
  const auto year = field_number(f.birthday_year_text.peek());
  // The year is parsed as unsigned but passed on as a signed 32-bit number, so values above
  // 2147483647 stop here. This early return also leaves any earlier error text in place.
  if (!day || !month || !year || *year > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    return;
  const auto refused = birthday::set_birthday(*day, *month, static_cast<std::int32_t>(*year));
  // No refusal writes an empty string, which removes the error box left by an earlier attempt.
  f.birthday_error.set(refused.value_or(std::string()));
}

std::string le_birthday_title(std::string_view text) {
  if (text.size() != 10) return "Not set";
  const auto first = text.find('-');
  // With no dash at all, second takes over npos, so the test below covers both a missing first and
  // a missing second dash. For "2001-03-05" the dashes are at 4 and 7.
  const auto second = first == std::string_view::npos ? first : text.find('-', first + 1);
  if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos)
    return "Not set";
  const std::string_view year = text.substr(0, first);
  const std::string_view month = text.substr(first + 1, second - first - 1);
  const std::string_view day = text.substr(second + 1);
  const auto number = field_number(month);
  const std::string_view name = number ? birthday::month_abbreviation(*number) : std::string_view();
  // Only the month is converted; day and year are copied as they stand, which keeps the leading
  // zero in "Mar 05 2001".
  std::string title(name.empty() ? std::string_view("?") : name);
  title.append(" ").append(day).append(" ").append(year);
  return title;
}

std::string le_birthday_line(bool confirmed, std::int64_t set_at_ms) {
  if (!confirmed) return "Not confirmed";
  // The set time is in milliseconds and is divided down to whole seconds for format_time_ago.
  if (set_at_ms > 0) return "Confirmed \u2014 " + device_time::format_time_ago(set_at_ms / 1000);
  return "Confirmed";
}

Element birthday_page(const BirthdayFields& f) {
  if (le_mode::is_le_mode_active()) return le_birthday_card();
  return veltra::component(BirthdayEditor, f);
}

}  // namespace tavik::settings_sub_pages
