/*
 * Pins down the date reader with tables of texts and expected Unix seconds. The first test passes
 * its own formats to parse_export_date, refusals included; the second goes through
 * parse_whatsapp_date, which is told the order of day and month instead of a format.
 */
#include "src/ui/archives/archive_parsers/export_date.h"

#include <gtest/gtest.h>

#include "src/ui/archives/archive_parsers/whatsapp_export.h"

namespace tavik::archives {
namespace {

// One reading: nullopt in `seconds` means that the text must be refused.
struct DateCase {
  std::string_view text;
  std::string_view format;
  std::optional<std::int64_t> seconds;
};

TEST(ExportDate, ReadsTheWholeTextAgainstTheFormat) {
  // The seconds can be worked out by hand: 2024-02-29 starts at 1709164800, twelve days later is
  // 1710201600, and 14:07 adds 50820, which makes 1710252420. The row for 1969 expects -31536000,
  // 365 days before 1970, so a negative result is a real date and no sign of failure. Refused rows
  // often fail one step after the digits: "2024" under %y gives 20, and the next "2" meets the
  // comma.
  const DateCase cases[] = {
      // Digit counts: one or two for day, month, hours, minutes, seconds.
      {"12/03/2024, 14:07", "%d/%m/%Y, %H:%M", 1710252420},
      {"12/3/2024, 14:07", "%d/%m/%Y, %H:%M", 1710252420},
      {"1/2/2024, 10:0", "%d/%m/%Y, %H:%M", 1706781600},
      {"12/03/2024, 14:07:33", "%d/%m/%Y, %H:%M:%S", 1710252453},
      {"012/03/2024, 14:07", "%d/%m/%Y, %H:%M", std::nullopt},
      // %Y takes exactly four digits, %y exactly two.
      {"12/03/24, 14:07", "%d/%m/%Y, %H:%M", std::nullopt},
      {"12/03/02024, 14:07", "%d/%m/%Y, %H:%M", std::nullopt},
      {"12/03/24, 14:07", "%d/%m/%y, %H:%M", 1710252420},
      {"12/03/2024, 14:07", "%d/%m/%y, %H:%M", std::nullopt},
      {"12/03/4, 14:07", "%d/%m/%y, %H:%M", std::nullopt},
      // %y: 00–68 are this century, 69–99 the last.
      {"01/01/68, 00:00", "%d/%m/%y, %H:%M", 3092601600},
      {"01/01/69, 00:00", "%d/%m/%y, %H:%M", -31536000},
      {"31/12/99, 23:59:59", "%d/%m/%y, %H:%M:%S", 946684799},
      // %p in any case, with %I; 12 AM is midnight, 12 PM noon.
      {"3/25/24, 9:41 PM", "%m/%d/%y, %I:%M %p", 1711402860},
      {"3/25/24, 9:41 pm", "%m/%d/%y, %I:%M %p", 1711402860},
      {"3/25/24, 9:41 Pm", "%m/%d/%y, %I:%M %p", 1711402860},
      {"1/1/2024, 12:05 AM", "%m/%d/%Y, %I:%M %p", 1704067500},
      {"1/1/2024, 12:05 PM", "%m/%d/%Y, %I:%M %p", 1704110700},
      {"1/1/2024, 12:05 XM", "%m/%d/%Y, %I:%M %p", std::nullopt},
      {"1/1/2024, 0:05 AM", "%m/%d/%Y, %I:%M %p", std::nullopt},
      {"1/1/2024, 13:05 PM", "%m/%d/%Y, %I:%M %p", std::nullopt},
      // A format space: any run of white space, the empty run too.
      {"3/25/24, 9:41\xE2\x80\xAFPM", "%m/%d/%y, %I:%M %p", 1711402860},  // narrow no-break space
      {"3/25/24,\t  9:41PM", "%m/%d/%y, %I:%M %p", 1711402860},
      {"3/25/24,9:41 PM", "%m/%d/%y, %I:%M %p", 1711402860},
      {"3/25/24; 9:41 PM", "%m/%d/%y, %I:%M %p", std::nullopt},
      // Impossible dates and times.
      {"31/02/2024, 10:00", "%d/%m/%Y, %H:%M", std::nullopt},
      {"29/02/2024, 00:00", "%d/%m/%Y, %H:%M", 1709164800},
      {"29/02/2023, 00:00", "%d/%m/%Y, %H:%M", std::nullopt},
      {"00/01/2024, 00:00", "%d/%m/%Y, %H:%M", std::nullopt},
      {"01/13/2024, 00:00", "%d/%m/%Y, %H:%M", std::nullopt},
      {"01/01/2024, 24:00", "%d/%m/%Y, %H:%M", std::nullopt},
      {"01/01/2024, 23:60", "%d/%m/%Y, %H:%M", std::nullopt},
      {"01/01/2024, 23:59:60", "%d/%m/%Y, %H:%M:%S", std::nullopt},
      // The whole text, no more and no less.
      {"12/03/2024, 14:07 ", "%d/%m/%Y, %H:%M", std::nullopt},
      {"12/03/2024, 14", "%d/%m/%Y, %H:%M", std::nullopt},
      {"", "%d/%m/%Y, %H:%M", std::nullopt},
      {"2024-03-12T14:07:33", "%Y-%m-%dT%H:%M:%S", 1710252453},
      {"2024-03-12 14:07:33", "%Y-%m-%dT%H:%M:%S", std::nullopt},
  };
  for (const DateCase& c : cases) {
    // Compares optionals, so a refusal matches nullopt and nothing else, not even 0. The text and
    // format are printed because all rows fail on this same line.
    EXPECT_EQ(parse_export_date(c.text, c.format), c.seconds) << c.text << " / " << c.format;
  }
}

// Each row writes one moment twice, with the day first and with the month first. 12/03 is a valid
// date in both orders, so a mixed-up order would give 3 December instead of no value; comparing
// the seconds catches that.
TEST(WhatsAppDate, EachTableRowReadsItsOwnLayout) {
  struct RowCase {
    std::string_view day_first;
    std::string_view month_first;
    std::int64_t seconds;
  };
  // The rows vary the year's length, the seconds and the clock. 14:07 and 2:07 PM must agree on
  // 1710252420, and the rows with :33 lie 33 seconds later.
  const RowCase rows[] = {
      {"12/03/2024, 14:07", "03/12/2024, 14:07", 1710252420},
      {"12/03/24, 14:07", "03/12/24, 14:07", 1710252420},
      {"12/03/2024, 14:07:33", "03/12/2024, 14:07:33", 1710252453},
      {"12/03/2024, 2:07 PM", "03/12/2024, 2:07 PM", 1710252420},
      {"12/03/24, 2:07 pm", "03/12/24, 2:07 pm", 1710252420},
      {"12/03/2024, 2:07:33 PM", "03/12/2024, 2:07:33 PM", 1710252453},
      {"12/03/24, 14:07:33", "03/12/24, 14:07:33", 1710252453},
      {"12/03/24, 2:07:33\xE2\x80\xAFPM", "03/12/24, 2:07:33\xE2\x80\xAFPM", 1710252453},
  };
  for (const RowCase& row : rows) {
    EXPECT_EQ(parse_whatsapp_date(row.day_first, WhatsAppDateOrder::DayFirst), row.seconds) << row.day_first;
    EXPECT_EQ(parse_whatsapp_date(row.month_first, WhatsAppDateOrder::MonthFirst), row.seconds)
        << row.month_first;
  }
  // Text that fits no layout gives no value rather than 0, which would be a real time.
  EXPECT_EQ(parse_whatsapp_date("yesterday", WhatsAppDateOrder::DayFirst), std::nullopt);
}

}  // namespace
}  // namespace tavik::archives
