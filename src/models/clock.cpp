/*
 * Turns Unix milliseconds into a range-checked UTC date-time, renders it through a template, and
 * draws random numbers from the kernel. Formatting first derives the calendar values into one
 * Fields record; format_into then walks the template and passes each specifier to put_numeric when
 * it has a padding flag, or else to put_unpadded. Composite specifiers call format_into again with
 * a fixed template of simple ones, so the recursion ends after one level.
 */
#include "src/models/clock.h"

#include <fmt/core.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "veltra/fatal.h"
#include "veltra/time.h"

namespace tavik::models {

namespace {

using std::chrono::sys_days;

constexpr std::int64_t kSecondsPerDay = 86'400;

// The range of std::chrono::year, where its calendar conversions are exact.
constexpr std::int64_t kMinDays =
    sys_days{std::chrono::year{-32767} / std::chrono::January / 1}.time_since_epoch().count();
constexpr std::int64_t kMaxDays =
    sys_days{std::chrono::year{32767} / std::chrono::December / 31}.time_since_epoch().count();

// The same range in milliseconds; checked first, since the arithmetic below
// would overflow near the ends of std::int64_t.
constexpr std::int64_t kMinUnixMs = kMinDays * kSecondsPerDay * 1000;
// The last day counts in full, hence one day more and then one millisecond less.
constexpr std::int64_t kMaxUnixMs = (kMaxDays + 1) * kSecondsPerDay * 1000 - 1;

// C++ division truncates toward zero, so one is taken off when a remainder is left and the signs
// differ: -1 / 1000 is 0 and becomes -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// For a positive `b` the result lies in 0 to b - 1, even for a negative `a`: floor_mod(-1, 100) is
// -1 + 100 = 99.
std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

// The Gregorian rule: 2000 and 2024 are leap years, 1900 is not. Negative years work too, since
// the remainders are only compared with zero.
bool is_leap(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

std::int64_t days_in_year(std::int64_t y) { return is_leap(y) ? 366 : 365; }

// Everything a template can ask for, computed once per call.
struct Fields {
  std::int64_t unix_seconds = 0;
  std::uint32_t nanos = 0;
  std::int64_t year = 0;
  unsigned month = 0;  // 1..12
  unsigned day = 0;    // 1..31
  unsigned hour = 0, minute = 0, second = 0;
  unsigned weekday_from_sunday = 0;  // 0..6
  unsigned weekday_from_monday = 0;  // 0..6
  unsigned ordinal = 0;              // 1..366
  // The year that owns the ISO week; around 1 January it can differ from `year` by one.
  std::int64_t iso_year = 0;
  unsigned iso_week = 0;  // 1..53
};

// Splits the time into a day number and the seconds within that day; the calendar fields all
// follow from the day number. The conversions rely on the range that datetime_from_unix_ms
// enforces.
Fields fields_of(const UtcDateTime& dt) {
  Fields f;
  f.unix_seconds = dt.unix_seconds();
  f.nanos = dt.nanosecond();
  const std::int64_t days = floor_div(f.unix_seconds, kSecondsPerDay);
  // Flooring the days keeps this within 0 to 86,399 before 1970 as well: second -1 is day -1 with
  // 86,399 left, or 23:59:59.
  const std::int64_t secs = f.unix_seconds - days * kSecondsPerDay;
  f.hour = static_cast<unsigned>(secs / 3600);
  f.minute = static_cast<unsigned>(secs / 60 % 60);
  f.second = static_cast<unsigned>(secs % 60);

  const sys_days date{std::chrono::days{days}};
  const std::chrono::year_month_day ymd{date};
  f.year = static_cast<int>(ymd.year());
  f.month = static_cast<unsigned>(ymd.month());
  f.day = static_cast<unsigned>(ymd.day());
  // 1970-01-01 was a Thursday.
  f.weekday_from_sunday = static_cast<unsigned>(floor_mod(days + 4, 7));
  // Counted from Monday, the Thursday of day 0 is 3.
  f.weekday_from_monday = static_cast<unsigned>(floor_mod(days + 3, 7));
  const std::int64_t jan1 = sys_days{ymd.year() / std::chrono::January / 1}.time_since_epoch().count();
  f.ordinal = static_cast<unsigned>(days - jan1 + 1);

  // The ISO week belongs to the year that holds its Thursday.
  std::int64_t thursday = static_cast<std::int64_t>(f.ordinal) - 1 - f.weekday_from_monday + 3;
  f.iso_year = f.year;
  // `thursday` is the zero-based day of the year on which this week's Thursday falls; below zero
  // it belongs to the year before. Sunday 2021-01-03 gives 3 - 1 - 6 + 3 = -1, which becomes day
  // 365 of 2020 and so week 365 / 7 + 1 = 53.
  if (thursday < 0) {
    f.iso_year = f.year - 1;
    thursday += days_in_year(f.iso_year);
  } else if (thursday >= days_in_year(f.year)) {
    // Monday 2024-12-30 has ordinal 365 and gives 365 - 1 - 0 + 3 = 367; less the 366 days of 2024
    // that is day 1 of 2025, in week 1. The subtraction must use the old year's length.
    thursday -= days_in_year(f.year);
    f.iso_year = f.year + 1;
  }
  f.iso_week = static_cast<unsigned>(thursday / 7 + 1);
  return f;
}

// Indexed by month - 1. The short forms are the first three characters of these names, so no name
// may be shorter than that.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday to match weekday_from_sunday.
constexpr const char* kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

enum class Pad { none, zero, space };

// `width` is a minimum, so longer numbers are never cut, and Pad::none ignores it.
void put_number(std::string& out, std::int64_t v, int width, Pad pad) {
  switch (pad) {
    case Pad::none:
      out += fmt::format("{}", v);
      break;
    case Pad::zero:
      out += fmt::format("{:0{}}", v, width);
      break;
    case Pad::space:
      out += fmt::format("{:>{}}", v, width);
      break;
  }
}

// ISO 8601 wants a sign on years that do not fit four digits.
void put_year(std::string& out, std::int64_t y, int width, Pad pad) {
  if (y >= 0 && y <= 9999) return put_number(out, y, width, pad);
  switch (pad) {
    case Pad::none:
      out += fmt::format("{:+}", y);
      break;
    case Pad::zero:
      // The extra column is for the sign, so the digits still fill `width`: year -1 becomes
      // "-0001".
      out += fmt::format("{:+0{}}", y, width + 1);
      break;
    case Pad::space:
      // Here the blanks go before the sign, not between sign and digits.
      out += fmt::format("{:>+{}}", y, width + 1);
      break;
  }
}

// Nanoseconds as a fraction with its dot: none when whole, else 3, 6 or 9 digits.
void put_auto_fraction(std::string& out, std::uint32_t nanos) {
  if (nanos == 0) return;
  // The tests run from coarse to fine, so the shortest exact form wins: 26,000,000 gives ".026".
  if (nanos % 1'000'000 == 0) {
    out += fmt::format(".{:03}", nanos / 1'000'000);
  } else if (nanos % 1'000 == 0) {
    out += fmt::format(".{:06}", nanos / 1'000);
  } else {
    out += fmt::format(".{:09}", nanos);
  }
}

// Writes the digits without a dot. Surplus digits are cut, not rounded: 999,999,999 with 3 digits
// is "999". A count other than 3 or 6 gives all nine.
void put_fraction(std::string& out, std::uint32_t nanos, int digits) {
  switch (digits) {
    case 3:
      out += fmt::format("{:03}", nanos / 1'000'000);
      break;
    case 6:
      out += fmt::format("{:06}", nanos / 1'000);
      break;
    default:
      out += fmt::format("{:09}", nanos);
      break;
  }
}

// Declared ahead because put_unpadded and format_into call each other.
void format_into(std::string& out, const Fields& f, std::string_view format);

struct Numeric {
  std::int64_t value;
  int width;
  Pad pad;
  // Sends the value through put_year, which adds a sign outside 0 to 9999.
  bool is_year = false;
};

// A numeric specifier: its value, default width and default padding.
std::optional<Numeric> numeric_specifier(const Fields& f, char specifier) {
  const std::int64_t ordinal = f.ordinal;
  // Hours 0 and 12 both read 12 on the twelve-hour clock; 13 reads 1.
  const std::int64_t hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
  switch (specifier) {
    case 'Y':
      return Numeric{f.year, 4, Pad::zero, true};
    case 'C':
      // Century and "%y" are both floored, so century * 100 + year of century gives the year back:
      // year -1 is -1 and 99.
      return Numeric{floor_div(f.year, 100), 2, Pad::zero};
    case 'y':
      return Numeric{floor_mod(f.year, 100), 2, Pad::zero};
    case 'G':
      return Numeric{f.iso_year, 4, Pad::zero, true};
    case 'g':
      return Numeric{floor_mod(f.iso_year, 100), 2, Pad::zero};
    case 'm':
      return Numeric{f.month, 2, Pad::zero};
    case 'd':
      return Numeric{f.day, 2, Pad::zero};
    case 'e':
      return Numeric{f.day, 2, Pad::space};
    case 'H':
      return Numeric{f.hour, 2, Pad::zero};
    case 'k':
      return Numeric{f.hour, 2, Pad::space};
    case 'I':
      return Numeric{hour12, 2, Pad::zero};
    case 'l':
      return Numeric{hour12, 2, Pad::space};
    case 'M':
      return Numeric{f.minute, 2, Pad::zero};
    case 'S':
      return Numeric{f.second, 2, Pad::zero};
    case 'j':
      return Numeric{ordinal, 3, Pad::zero};
    case 'U':
      // Days before the first Sunday fall in week 0. Sunday 2021-01-03, ordinal 3, gives (3 - 0 +
      // 6) / 7 = 1 and opens week 1.
      return Numeric{(ordinal - f.weekday_from_sunday + 6) / 7, 2, Pad::zero};
    case 'W':
      // The same with weeks that start on Monday: that Sunday gives (3 - 6 + 6) / 7 = 0.
      return Numeric{(ordinal - f.weekday_from_monday + 6) / 7, 2, Pad::zero};
    case 'V':
      return Numeric{f.iso_week, 2, Pad::zero};
    case 'w':
      return Numeric{f.weekday_from_sunday, 1, Pad::zero};
    case 'u':
      return Numeric{f.weekday_from_monday + 1, 1, Pad::zero};
    case 's':
      return Numeric{f.unix_seconds, 1, Pad::zero};
    case 'f':
      return Numeric{f.nanos, 9, Pad::zero};
    default:
      return std::nullopt;
  }
}

// Returns false with nothing written when the specifier is not numeric, so that the caller can try
// another reading. A flag replaces the default padding but leaves the width alone.
bool put_numeric(std::string& out, const Fields& f, char specifier, std::optional<Pad> pad_flag) {
  const std::optional<Numeric> n = numeric_specifier(f, specifier);
  if (!n) return false;
  const Pad pad = pad_flag.value_or(n->pad);
  if (n->is_year) {
    put_year(out, n->value, n->width, pad);
  } else {
    put_number(out, n->value, n->width, pad);
  }
  return true;
}

// A specifier without padding flags at the start of `specifier` (just after the
// "%"). Returns how many characters it took, or 0 when there is none.
std::size_t put_unpadded(std::string& out, const Fields& f, std::string_view specifier) {
  // Reads the first character unchecked, so `specifier` must not be empty; format_into sees to
  // that.
  if (put_numeric(out, f, specifier[0], std::nullopt)) return 1;
  switch (specifier[0]) {
    case 'b':
    case 'h':
      out.append(kMonthNames[f.month - 1], 3);
      return 1;
    case 'B':
      out += kMonthNames[f.month - 1];
      return 1;
    case 'a':
      out.append(kWeekdayNames[f.weekday_from_sunday], 3);
      return 1;
    case 'A':
      out += kWeekdayNames[f.weekday_from_sunday];
      return 1;
    case 'p':
      out += f.hour < 12 ? "AM" : "PM";
      return 1;
    case 'P':
      out += f.hour < 12 ? "am" : "pm";
      return 1;
    case 'Z':
      out += "UTC";
      return 1;
    case 'z':
      out += "+0000";
      return 1;
    case 'D':
    case 'x':
      format_into(out, f, "%m/%d/%y");
      return 1;
    case 'F':
      format_into(out, f, "%Y-%m-%d");
      return 1;
    case 'v':
      format_into(out, f, "%e-%b-%Y");
      return 1;
    case 'R':
      format_into(out, f, "%H:%M");
      return 1;
    case 'T':
    case 'X':
      format_into(out, f, "%H:%M:%S");
      return 1;
    case 'r':
      format_into(out, f, "%I:%M:%S %p");
      return 1;
    case 'c':
      format_into(out, f, "%a %b %e %H:%M:%S %Y");
      return 1;
    case '+':
      format_into(out, f, "%Y-%m-%dT%H:%M:%S%.f+00:00");
      return 1;
    case 't':
      out += '\t';
      return 1;
    case 'n':
      out += '\n';
      return 1;
    case '%':
      out += '%';
      return 1;
  }
  auto fraction_digits = [](char c) { return c == '3' || c == '6' || c == '9'; };
  // A digit counts only together with its "f". Other counts, as in "%.4f", match no branch and end
  // at the 0 below.
  if (specifier.size() >= 2 && fraction_digits(specifier[0]) && specifier[1] == 'f') {
    put_fraction(out, f.nanos, specifier[0] - '0');
    return 2;
  }
  if (specifier.size() >= 3 && specifier[0] == '.' && fraction_digits(specifier[1]) && specifier[2] == 'f') {
    // The dot is written even for a zero fraction, unlike "%.f", which then writes nothing.
    out += '.';
    put_fraction(out, f.nanos, specifier[1] - '0');
    return 3;
  }
  if (specifier.starts_with(".f")) {
    put_auto_fraction(out, f.nanos);
    return 2;
  }
  // Each prefix includes its "z", so the three colon forms cannot be taken for one another.
  if (specifier.starts_with(":::z")) {
    out += "+00";
    return 4;
  }
  if (specifier.starts_with("::z")) {
    out += "+00:00:00";
    return 3;
  }
  if (specifier.starts_with(":z")) {
    out += "+00:00";
    return 2;
  }
  return 0;
}

// Alternates between literal text and one specifier. `i` moves past the "%" in every round, which
// guarantees an end even when nothing is recognised.
void format_into(std::string& out, const Fields& f, std::string_view format) {
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(format.substr(i));
      return;
    }
    out.append(format.substr(i, percent - i));
    i = percent + 1;
    std::string_view rest = format.substr(i);
    std::size_t taken = 0;
    // A flag applies only to a numeric specifier. For "%-b" nothing is taken here, put_unpadded
    // does not know "-", and the text comes out as "%-b".
    if (rest.size() >= 2 && (rest[0] == '-' || rest[0] == '_' || rest[0] == '0')) {
      const Pad pad = rest[0] == '-' ? Pad::none : rest[0] == '_' ? Pad::space : Pad::zero;
      if (put_numeric(out, f, rest[1], pad)) taken = 2;
    }
    if (taken == 0 && !rest.empty()) taken = put_unpadded(out, f, rest);
    // A "%" that starts no known specifier stays as written.
    if (taken == 0) out += '%';
    // With 0 taken, what follows the "%" is scanned again as ordinary text, so "%E%Y" still
    // expands its year: "%E2001".
    i += taken;
  }
}

}  // namespace

std::int64_t now_unix_ms() { return veltra::wall_clock_unix_ms(); }

std::optional<UtcDateTime> datetime_from_unix_ms(std::int64_t ms) {
  if (ms < kMinUnixMs || ms > kMaxUnixMs) return std::nullopt;
  // Flooring leaves 0 to 999 milliseconds, as the unsigned nanoseconds need: -1,001 is second -2
  // plus 999.
  const std::int64_t seconds = floor_div(ms, 1000);
  const std::int64_t millis = ms - seconds * 1000;
  return UtcDateTime(seconds, static_cast<std::uint32_t>(millis) * 1'000'000u);
}

std::string format_utc_datetime(const UtcDateTime& dt, std::string_view format) {
  std::string out;
  format_into(out, fields_of(dt), format);
  return out;
}

namespace detail {
// A double holds 53 bits exactly, so nothing can round up to 1. Converting all 64 bits could do
// that for the highest values.
double unit_from_random_bits(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }
}  // namespace detail

void fill_random(unsigned char* out, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    // getrandom may deliver fewer bytes than asked for, or none when a signal interrupts it, so
    // the loop asks for the remainder until the buffer is full.
    const ssize_t n = getrandom(out + got, size - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // This call must not return: `n` is negative here and would be added to `got`.
      veltra::fatal(fmt::format("getrandom failed: error code {}", errno));
    }
    got += static_cast<std::size_t>(n);
  }
}

double random_unit() {
  unsigned char buf[8];
  fill_random(buf, sizeof buf);
  std::uint64_t bits;
  // Copying the bytes avoids an aliasing or alignment problem; their order does not matter, as all
  // are random.
  std::memcpy(&bits, buf, sizeof bits);
  return detail::unit_from_random_bits(bits);
}

}  // namespace tavik::models
