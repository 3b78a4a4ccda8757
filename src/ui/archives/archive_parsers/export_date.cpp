/*
 * Reads a date by walking the format and the text together: a directive cuts its part from the
 * front of the text and fills a field, and the first mismatch ends the attempt without a value.
 * Once the format is used up, the fields are judged as a whole: the required ones must be present,
 * no text may be left, and a 12-hour clock is turned into 24 hours. checked_unix_seconds then
 * tests the ranges before unix_seconds_of does the arithmetic, which checks nothing itself.
 */
#include "src/ui/archives/archive_parsers/export_date.h"

#include "src/models/white_space.h"

namespace tavik::archives {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads between `min` and `max` digits, as many as there are.
std::optional<unsigned> take_digits(std::string_view& text, std::size_t min, std::size_t max) {
  std::size_t n = 0;
  unsigned value = 0;
  while (n < max && n < text.size() && is_digit(text[n])) {
    value = value * 10 + static_cast<unsigned>(text[n] - '0');
    ++n;
  }
  // Too few digits leave `text` as it was. With a maximum of 2, "012/" gives 1 and leaves "2/",
  // which a "/" in the format then refuses.
  if (n < min) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

bool is_leap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table.
unsigned days_in_month(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::int64_t unix_seconds_of(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                             unsigned second) {
  // Days from 1970-01-01 of a proleptic Gregorian date (eras of 400 years).
  const std::int64_t y = month <= 2 ? year - 1 : year;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // gives -400 / 400 = -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Months count from March, which puts the leap day at the end of the counted year; January and
  // February belong to the year before.
  const std::int64_t mp = month > 2 ? month - 3 : month + 9;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080; 4 * 146097 + 135080 -
  // 719468 is 0.
  const std::int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> parse_export_date(std::string_view text, std::string_view format) {
  std::optional<std::int64_t> year;
  std::optional<unsigned> month, day, hour24, hour12, minute;
  unsigned second = 0;
  std::optional<bool> pm;

  for (std::size_t i = 0; i < format.size(); ++i) {
    const char f = format[i];
    if (f == ' ') {
      text = models::trim_start_white_space(text);
      continue;
    }
    if (f != '%' || i + 1 == format.size()) {
      if (text.empty() || text.front() != f) return std::nullopt;
      text.remove_prefix(1);
      continue;
    }
    const char directive = format[++i];
    std::optional<unsigned> value;
    switch (directive) {
      case 'd':
        // Tests whether digits were read, not their value: a day of "00" passes here and is
        // refused by the range check at the end.
        if (!(day = take_digits(text, 1, 2))) return std::nullopt;
        break;
      case 'm':
        if (!(month = take_digits(text, 1, 2))) return std::nullopt;
        break;
      case 'H':
        if (!(hour24 = take_digits(text, 1, 2))) return std::nullopt;
        break;
      case 'I':
        if (!(hour12 = take_digits(text, 1, 2))) return std::nullopt;
        break;
      case 'M':
        if (!(minute = take_digits(text, 1, 2))) return std::nullopt;
        break;
      case 'S':
        if (!(value = take_digits(text, 1, 2))) return std::nullopt;
        second = *value;
        break;
      case 'Y':
        if (!(value = take_digits(text, 4, 4))) return std::nullopt;
        year = *value;
        break;
      case 'y':
        if (!(value = take_digits(text, 2, 2))) return std::nullopt;
        year = *value <= 68 ? 2000 + *value : 1900 + *value;
        break;
      case 'p': {
        if (text.size() < 2 || ascii_upper(text[1]) != 'M') return std::nullopt;
        const char half = ascii_upper(text[0]);
        if (half != 'A' && half != 'P') return std::nullopt;
        pm = half == 'P';
        text.remove_prefix(2);
        break;
      }
      case '%':
        if (text.empty() || text.front() != '%') return std::nullopt;
        text.remove_prefix(1);
        break;
      default:
        return std::nullopt;  // no format of ours uses another specifier
    }
  }
  if (!text.empty() || !year || !month || !day || !minute) return std::nullopt;

  unsigned hour = 0;
  if (hour12) {
    if (!pm || hour24 || *hour12 < 1 || *hour12 > 12) return std::nullopt;
    // The remainder maps 12 to 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 9 PM is
    // 21.
    hour = *hour12 % 12 + (*pm ? 12 : 0);
  } else {
    if (!hour24 || pm || *hour24 > 23) return std::nullopt;
    hour = *hour24;
  }
  return checked_unix_seconds(*year, *month, *day, hour, *minute, second);
}

std::optional<std::int64_t> checked_unix_seconds(std::int64_t year, unsigned month, unsigned day,
                                                 unsigned hour, unsigned minute, unsigned second) {
  // The month is tested first because days_in_month may not be called with one out of range; the
  // short circuit guarantees it.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return unix_seconds_of(year, month, day, hour, minute, second);
}

}  // namespace tavik::archives
