#include "src/ui/archives/archive_parsers/whatsapp_export.h"

#include <cstring>
#include <limits>
#include <map>

#include "src/models/white_space.h"
#include "src/ui/archives/archive_parsers/export_date.h"
#include "src/ui/archives/archive_parsers/export_text.h"
#include "src/ui/archives/archive_parsers/time_label_cache.h"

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

// " - " in the line, found from its hyphens.
std::size_t find_android_separator(std::string_view line) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + (line.empty() ? 0 : 1);
  while (p + 1 < end) {
    const char* dash = static_cast<const char*>(std::memchr(p, '-', static_cast<std::size_t>(end - 1 - p)));
    if (!dash) break;
    if (dash[-1] == ' ' && dash[1] == ' ') return static_cast<std::size_t>(dash - 1 - begin);
    p = dash + 1;
  }
  return std::string_view::npos;
}

// The date as the tables read it: left-to-right marks removed, trimmed.
std::string_view clean_date(std::string_view date, std::string& scratch) {
  if (date.find(kLrm) == std::string_view::npos) return models::trim_white_space(date);
  scratch = strip_lrm(date);
  return models::trim_white_space(scratch);
}

template <typename Each>
void for_each_header(std::string_view text, Each&& each) {
  for_each_line(without_byte_order_mark(text), [&](std::string_view line) {
    if (line.empty()) return;
    each(line, split_whatsapp_header(line));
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
    if (chosen || !header) return;
    const std::string_view date = clean_date(header->date, scratch);
    const bool day_first = parse_whatsapp_date(date, WhatsAppDateOrder::DayFirst).has_value();
    const bool month_first = parse_whatsapp_date(date, WhatsAppDateOrder::MonthFirst).has_value();
    if (day_first != month_first)
      chosen = day_first ? WhatsAppDateOrder::DayFirst : WhatsAppDateOrder::MonthFirst;
  });
  return chosen.value_or(WhatsAppDateOrder::DayFirst);
}

std::optional<std::string> whatsapp_media_label(std::string_view text) {
  if (text.find("<Media omitted>") != std::string_view::npos) return "Media omitted";
  if (text.ends_with("(file attached)")) return "File attached";
  if (text.find("\xE2\x80\x8E<attached:") != std::string_view::npos) return "Attached";
  return std::nullopt;
}

std::expected<ArchiveChat, std::string> import_whatsapp_export(std::string_view text,
                                                               std::string_view chosen_sender,
                                                               std::string_view archive_name,
                                                               const ImportClock& clock,
                                                               const MessageSink& sink) {
  const WhatsAppDateOrder order = choose_whatsapp_date_order(text);
  MessageRun run(sink);
  std::uint32_t next_id = 1;
  std::string scratch;
  TimeLabelCache labels;

  for_each_header(text, [&](std::string_view line, const std::optional<WhatsAppHeader>& header) {
    if (!header) {
      run.continue_with(line);
      return;
    }
    ArchiveMessage& message = run.start();
    message.id = next_id++;
    message.timestamp = parse_whatsapp_date(clean_date(header->date, scratch), order).value_or(0);
    message.time_label = labels.label(message.timestamp);
    std::string_view message_text = header->rest;
    const auto colon = header->rest.find(": ");
    if (colon == std::string_view::npos) {
      message.sender = "System";
      message.is_system = true;
    } else {
      message.sender = models::trim_white_space(header->rest.substr(0, colon));
      message_text = header->rest.substr(colon + 2);
    }
    message.media_label = whatsapp_media_label(message_text);
    message.body = without_leading_lrm(message_text);
  });

  std::vector<ArchiveMessage> messages = run.finish();
  if (run.count() == 0) return std::unexpected(std::string(kWhatsAppNoMessages));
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
