/*
 * Reads a WeChat transcript line by line: split_wechat_line decides whether a line starts a
 * message, and read_wechat passes the parts to a TranscriptRun or adds the line to the message
 * above. Both import paths run that same reader; with a sink the messages stream out and the chat
 * is made from an empty list, without one they are first kept as a Transcript. Listing the senders
 * uses the same split but never reads the dates.
 */
#include "src/ui/archives/archive_parsers/wechat_export.h"

#include <algorithm>
#include <limits>
#include <map>

#include "src/models/white_space.h"
#include "src/ui/archives/archive_parsers/export_date.h"
#include "src/ui/archives/archive_parsers/export_text.h"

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
  // Searched only after the "]", so the colons of the date don't count: "[2024-03-12 14:07] Ann:
  // a: b" gives the sender "Ann" and the body "a: b".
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

namespace {

void read_wechat(std::string_view text, TranscriptRun& run) {
  for_each_line(without_byte_order_mark(text), [&](std::string_view line) {
    // Blank lines go before the split, so they neither start a message nor add an empty line to
    // the open one.
    if (models::trim_white_space(line).empty()) return;
    const auto split = split_wechat_line(line);
    if (!split) {
      run.continue_with(line);
      return;
    }
    // An unread date still starts a message. "Unknown" is a literal, so the view the run keeps of
    // it stays valid.
    run.start(parse_wechat_date(split->date),
              split->sender.empty() ? std::string_view("Unknown") : split->sender, split->body,
              MediaMark::None, false);
  });
}

}  // namespace

std::expected<Transcript, std::string> read_wechat_transcript(std::string_view text) {
  if (text.size() > kMaxTranscriptBytes) return std::unexpected(std::string(kTranscriptTooLarge));
  return run_transcript(text, MessageSink{}, kWeChatUnknownDate, kWeChatNoMessages, read_wechat);
}

std::expected<ArchiveChat, std::string> import_wechat_export(std::string_view text,
                                                             std::string_view chosen_sender,
                                                             std::string_view archive_name,
                                                             const ImportClock& clock,
                                                             const MessageSink& sink) {
  std::vector<ArchiveMessage> messages;
  if (sink) {
    auto read = run_transcript(text, sink, kWeChatUnknownDate, kWeChatNoMessages, read_wechat);
    if (!read) return std::unexpected(std::move(read.error()));
  } else {
    auto transcript = read_wechat_transcript(text);
    if (!transcript) return std::unexpected(std::move(transcript.error()));
    messages = transcript->archive_messages(kWeChatUnknownDate);
  }
  // Only the blank test trims: " Mum " keeps its spaces as the title.
  std::string title(models::trim_white_space(archive_name).empty() ? kDefaultTitle : archive_name);
  return new_archive_chat(ArchiveSource::WeChat, kDefaultTitle, std::move(title), chosen_sender, clock,
                          std::move(messages));
}

OfferedSenders offer_wechat_senders(std::string_view text, std::size_t limit) {
  std::map<std::string_view, std::size_t> names;
  for_each_line(without_byte_order_mark(text), [&](std::string_view line) {
    const auto split = split_wechat_line(line);
    // A sender that the import shows as "Unknown" for want of a name is empty here and so left
    // out. The keys are views into `text`.
    if (split && !split->sender.empty()) ++names[split->sender];
  });
  return offered_from(names, limit);
}

std::vector<std::string> collect_wechat_senders(std::string_view text) {
  return offer_wechat_senders(text, std::numeric_limits<std::size_t>::max()).names;
}

}  // namespace tavik::archives
