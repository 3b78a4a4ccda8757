#include "src/ui/archives/archive_parsers/wechat_export.h"

#include <algorithm>
#include <limits>
#include <map>

#include "src/models/white_space.h"
#include "src/ui/archives/archive_parsers/export_date.h"
#include "src/ui/archives/archive_parsers/export_text.h"
#include "src/ui/archives/archive_parsers/time_label_cache.h"

namespace tavik::archives {

namespace {

constexpr std::string_view kDefaultTitle = "WeChat chat";

}  // namespace

std::optional<WeChatLine> split_wechat_line(std::string_view line) {
  line = models::trim_start_white_space(line);
  if (!line.starts_with('[')) return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view after = models::trim_start_white_space(line.substr(close + 1));
  const auto colon = after.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return WeChatLine{line.substr(1, close - 1), models::trim_white_space(after.substr(0, colon)),
                    models::trim_start_white_space(after.substr(colon + 1))};
}

std::optional<std::int64_t> parse_wechat_date(std::string_view date) {
  std::string text(models::trim_white_space(date));
  std::replace(text.begin(), text.end(), 'T', ' ');
  if (auto seconds = parse_export_date(text, "%Y-%m-%d %H:%M:%S")) return seconds;
  return parse_export_date(text, "%Y-%m-%d %H:%M");
}

std::expected<ArchiveChat, std::string> import_wechat_export(std::string_view text,
                                                             std::string_view chosen_sender,
                                                             std::string_view archive_name,
                                                             const ImportClock& clock,
                                                             const MessageSink& sink) {
  MessageRun run(sink);
  std::uint32_t next_id = 1;
  TimeLabelCache labels;
  for_each_line(without_byte_order_mark(text), [&](std::string_view line) {
    if (models::trim_white_space(line).empty()) return;
    const auto split = split_wechat_line(line);
    if (!split) {
      run.continue_with(line);
      return;
    }
    ArchiveMessage& message = run.start();
    message.id = next_id++;
    if (auto seconds = parse_wechat_date(split->date)) {
      message.timestamp = *seconds;
      message.time_label = labels.label(*seconds);
    } else {
      message.time_label = kWeChatUnknownDate;
    }
    message.sender = split->sender.empty() ? std::string_view("Unknown") : split->sender;
    message.body = split->body;
  });

  std::vector<ArchiveMessage> messages = run.finish();
  if (run.count() == 0) return std::unexpected(std::string(kWeChatNoMessages));
  std::string title(models::trim_white_space(archive_name).empty() ? kDefaultTitle : archive_name);
  return new_archive_chat(ArchiveSource::WeChat, kDefaultTitle, std::move(title), chosen_sender, clock,
                          std::move(messages));
}

OfferedSenders offer_wechat_senders(std::string_view text, std::size_t limit) {
  std::map<std::string_view, std::size_t> names;
  for_each_line(without_byte_order_mark(text), [&](std::string_view line) {
    const auto split = split_wechat_line(line);
    if (split && !split->sender.empty()) ++names[split->sender];
  });
  return offered_from(names, limit);
}

std::vector<std::string> collect_wechat_senders(std::string_view text) {
  return offer_wechat_senders(text, std::numeric_limits<std::size_t>::max()).names;
}

}  // namespace tavik::archives
