#include "src/ui/archives/archive_parsers/whatsapp_export.h"

#include <cstring>
#include <limits>
#include <map>
#include <type_traits>

#include "src/models/white_space.h"
#include "src/ui/archives/archive_parsers/export_date.h"
#include "src/ui/archives/archive_parsers/export_text.h"

namespace tavik::archives {

namespace {

// Rows 7 and 8 read two-digit years with seconds, which no row above reads
// and iPhone exports write: "[12/03/24, 14:07:33]" (Spanish and other
// 24-hour locales) and "[3/25/24, 9:41:07\u202fPM]" (US English, a narrow
// no-break space before the marker). Without them those exports lose every date.
constexpr std::array<std::string_view, 8> kDayFirst{
    "%d/%m/%Y, %H:%M",    "%d/%m/%y, %H:%M",       "%d/%m/%Y, %H:%M:%S", "%d/%m/%Y, %I:%M %p",
    "%d/%m/%y, %I:%M %p", "%d/%m/%Y, %I:%M:%S %p", "%d/%m/%y, %H:%M:%S", "%d/%m/%y, %I:%M:%S %p",
};
constexpr std::array<std::string_view, 8> kMonthFirst{
    "%m/%d/%Y, %H:%M",    "%m/%d/%y, %H:%M",       "%m/%d/%Y, %H:%M:%S", "%m/%d/%Y, %I:%M %p",
    "%m/%d/%y, %I:%M %p", "%m/%d/%Y, %I:%M:%S %p", "%m/%d/%y, %H:%M:%S", "%m/%d/%y, %I:%M:%S %p",
};

// The first `c` at or after `from`, or `end`: a byte loop over the first
// bytes (where a header's separators stand), a library scan after them.
const char* find_byte(const char* from, const char* end, char c) {
  constexpr std::ptrdiff_t kNear = 48;
  const char* const near_end = end - from > kNear ? from + kNear : end;
  for (; from < near_end; ++from) {
    if (*from == c) return from;
  }
  if (from == end) return end;
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found ? static_cast<const char*>(found) : end;
}

// " - " in the line, found from its hyphens.
std::size_t find_android_separator(std::string_view line) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + (line.empty() ? 0 : 1);
  while (p + 1 < end) {
    const char* dash = find_byte(p, end - 1, '-');
    if (dash == end - 1) break;
    if (dash[-1] == ' ' && dash[1] == ' ') return static_cast<std::size_t>(dash - 1 - begin);
    p = dash + 1;
  }
  return std::string_view::npos;
}

// ": " in the text, as std::string_view::find would find it.
std::size_t find_colon_space(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; p + 1 < end; ++p) {
    p = find_byte(p, end - 1, ':');
    if (p == end - 1) break;
    if (p[1] == ' ') return static_cast<std::size_t>(p - begin);
  }
  return std::string_view::npos;
}

// The date as the tables read it: left-to-right marks removed, trimmed.
std::string_view clean_date(std::string_view date, std::string& scratch) {
  if (date.find(kLrm) == std::string_view::npos) return models::trim_white_space(date);
  scratch = strip_lrm(date);
  return models::trim_white_space(scratch);
}

// The midnight of the day last read: the messages of a chat mostly share
// their days.
struct LastDay {
  unsigned year = 0, month = 0, day = 0;
  std::int64_t midnight = 0;
};

// The table's first row ("%d/%m/%Y, %H:%M", or month first) read where the
// date is written the common way: ASCII digits and ASCII spaces only, so no
// marks to remove and nothing to trim. A date it reads, the table reads the
// same (its first row comes first); anything else is none and goes through
// the table.
std::optional<std::int64_t> read_plain_date(std::string_view date, WhatsAppDateOrder order, LastDay& last) {
  const char* p = date.data();
  const char* const end = p + date.size();
  const auto digits = [&](int most, unsigned& value) {
    int n = 0;
    value = 0;
    while (n < most && p < end && *p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<unsigned>(*p++ - '0');
      ++n;
    }
    return n;
  };
  const auto take = [&](char c) { return p < end && *p == c ? (++p, true) : false; };
  unsigned first = 0, second = 0, year = 0, hour = 0, minute = 0;
  if (digits(2, first) == 0 || !take('/') || digits(2, second) == 0 || !take('/') || digits(4, year) != 4 ||
      !take(','))
    return std::nullopt;
  while (p < end && *p == ' ') ++p;
  if (digits(2, hour) == 0 || !take(':') || digits(2, minute) == 0 || p != end) return std::nullopt;
  if (hour > 23 || minute > 59) return std::nullopt;
  const bool day_first = order == WhatsAppDateOrder::DayFirst;
  const unsigned month = day_first ? second : first;
  const unsigned day = day_first ? first : second;
  if (year != last.year || month != last.month || day != last.day) {
    const auto midnight = checked_unix_seconds(year, month, day, 0, 0, 0);
    if (!midnight) return std::nullopt;
    last = LastDay{year, month, day, *midnight};
  }
  return last.midnight + hour * 3600 + minute * 60;
}

std::optional<std::int64_t> read_date(std::string_view date, WhatsAppDateOrder order, LastDay& last,
                                      std::string& scratch) {
  if (auto seconds = read_plain_date(date, order, last)) return seconds;
  return parse_whatsapp_date(clean_date(date, scratch), order);
}

// `each(line, header)` for every line that is not empty; an `each` that
// returns a bool stops the walk by returning false.
template <typename Each>
void for_each_header(std::string_view text, Each&& each) {
  for_each_line(without_byte_order_mark(text), [&](std::string_view line) {
    if (line.empty()) return true;
    if constexpr (std::is_same_v<decltype(each(line, split_whatsapp_header(line))), bool>) {
      return each(line, split_whatsapp_header(line));
    } else {
      each(line, split_whatsapp_header(line));
      return true;
    }
  });
}

}  // namespace

std::optional<WhatsAppHeader> split_whatsapp_header(std::string_view line) {
  line = without_leading_lrm(line);
  if (line.starts_with('[')) {
    const auto close = line.find(']');
    if (close != std::string_view::npos) {
      return WhatsAppHeader{line.substr(1, close - 1),
                            models::trim_start_white_space(line.substr(close + 1))};
    }
  }
  const auto separator = find_android_separator(line);
  if (separator == std::string_view::npos) return std::nullopt;
  return WhatsAppHeader{line.substr(0, separator), line.substr(separator + 3)};
}

const std::array<std::string_view, 8>& whatsapp_date_formats(WhatsAppDateOrder order) {
  return order == WhatsAppDateOrder::DayFirst ? kDayFirst : kMonthFirst;
}

std::optional<std::int64_t> parse_whatsapp_date(std::string_view date, WhatsAppDateOrder order) {
  for (std::string_view format : whatsapp_date_formats(order)) {
    if (auto seconds = parse_export_date(date, format)) return seconds;
  }
  return std::nullopt;
}

WhatsAppDateOrder choose_whatsapp_date_order(std::string_view text) {
  std::optional<WhatsAppDateOrder> chosen;
  std::string scratch;
  for_each_header(text, [&](std::string_view, const std::optional<WhatsAppHeader>& header) {
    if (!header) return true;
    const std::string_view date = clean_date(header->date, scratch);
    const bool day_first = parse_whatsapp_date(date, WhatsAppDateOrder::DayFirst).has_value();
    const bool month_first = parse_whatsapp_date(date, WhatsAppDateOrder::MonthFirst).has_value();
    if (day_first != month_first)
      chosen = day_first ? WhatsAppDateOrder::DayFirst : WhatsAppDateOrder::MonthFirst;
    return !chosen;
  });
  return chosen.value_or(WhatsAppDateOrder::DayFirst);
}

MediaMark whatsapp_media_mark(std::string_view text) {
  // "<Media omitted>" anywhere, then "(file attached)" at the end, then
  // U+200E "<attached:" anywhere: both markers found in text hold a "<", so
  // one scan for it finds them.
  bool attached = false;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::string_view from = text.substr(at);
    if (from.starts_with("<Media omitted>")) return MediaMark::MediaOmitted;
    if (from.starts_with("<attached:") && text.substr(0, at).ends_with(kLrm)) attached = true;
  }
  if (text.ends_with("(file attached)")) return MediaMark::FileAttached;
  return attached ? MediaMark::Attached : MediaMark::None;
}

std::optional<std::string> whatsapp_media_label(std::string_view text) {
  const auto label = media_mark_label(whatsapp_media_mark(text));
  return label ? std::optional<std::string>(*label) : std::nullopt;
}

namespace {

// Reads the transcript into the run: one message per header line.
void read_whatsapp(std::string_view text, TranscriptRun& run) {
  const WhatsAppDateOrder order = choose_whatsapp_date_order(text);
  std::string scratch;
  LastDay last_day;
  // Dates repeat within a minute: the last one read is kept.
  std::string_view last_date;
  std::optional<std::int64_t> last_seconds;
  bool has_last = false;

  for_each_header(text, [&](std::string_view line, const std::optional<WhatsAppHeader>& header) {
    if (!header) {
      run.continue_with(line);
      return;
    }
    if (!has_last || header->date != last_date) {
      last_seconds = read_date(header->date, order, last_day, scratch);
      last_date = header->date;
      has_last = true;
    }
    // An unread date is 0 with the empty label, as a read one of 0.
    const std::int64_t seconds = last_seconds.value_or(0);
    std::string_view message_text = header->rest;
    std::string_view sender = "System";
    const auto colon = find_colon_space(header->rest);
    const bool system = colon == std::string_view::npos;
    if (!system) {
      sender = models::trim_white_space(header->rest.substr(0, colon));
      message_text = header->rest.substr(colon + 2);
    }
    run.start(seconds, sender, without_leading_lrm(message_text), whatsapp_media_mark(message_text), system);
  });
}

}  // namespace

std::expected<Transcript, std::string> read_whatsapp_transcript(std::string_view text) {
  if (text.size() > kMaxTranscriptBytes) return std::unexpected(std::string(kTranscriptTooLarge));
  return run_transcript(text, MessageSink{}, std::string_view{}, kWhatsAppNoMessages, read_whatsapp);
}

std::expected<ArchiveChat, std::string> import_whatsapp_export(std::string_view text,
                                                               std::string_view chosen_sender,
                                                               std::string_view archive_name,
                                                               const ImportClock& clock,
                                                               const MessageSink& sink) {
  std::vector<ArchiveMessage> messages;
  if (sink) {
    auto read = run_transcript(text, sink, std::string_view{}, kWhatsAppNoMessages, read_whatsapp);
    if (!read) return std::unexpected(std::move(read.error()));
  } else {
    auto transcript = read_whatsapp_transcript(text);
    if (!transcript) return std::unexpected(std::move(transcript.error()));
    messages = transcript->archive_messages();
  }
  return new_archive_chat(ArchiveSource::WhatsApp, archive_name, std::string(archive_name), chosen_sender,
                          clock, std::move(messages));
}

OfferedSenders offer_whatsapp_senders(std::string_view text, std::size_t limit) {
  std::map<std::string_view, std::size_t> names;
  for_each_header(text, [&](std::string_view, const std::optional<WhatsAppHeader>& header) {
    if (!header) return;
    const auto colon = header->rest.find(": ");
    if (colon == std::string_view::npos) return;
    const std::string_view name = models::trim_white_space(header->rest.substr(0, colon));
    if (name.empty() || name.find(kLrm) != std::string_view::npos) return;
    ++names[name];
  });
  return offered_from(names, limit);
}

std::vector<std::string> collect_whatsapp_senders(std::string_view text) {
  return offer_whatsapp_senders(text, std::numeric_limits<std::size_t>::max()).names;
}

}  // namespace tavik::archives
