/*
 * Turns the calls a reader makes, one start per message and one continue_with per further line,
 * into either compact records or views handed to a sink. A message stays open in the run until the
 * next start or finish closes it, and only close delivers it, so a reader's last message depends
 * on finish. A body stays a view of the text while its lines touch and is copied once they don't;
 * kJoinedBody tells Transcript::body which of the two buffers an offset belongs to.
 */
#include "src/ui/archives/archive_parsers/transcript.h"

#include <functional>

namespace tavik::archives {

std::optional<std::string_view> media_mark_label(MediaMark mark) {
  switch (mark) {
    case MediaMark::None:
      return std::nullopt;
    case MediaMark::MediaOmitted:
      return "Media omitted";
    case MediaMark::FileAttached:
      return "File attached";
    case MediaMark::Attached:
      return "Attached";
  }
  return std::nullopt;
}

std::string_view Transcript::body(const TranscriptMessage& m) const {
  const std::string_view from = (m.flags & TranscriptMessage::kJoinedBody) ? std::string_view(joined) : text;
  return from.substr(m.body_at, m.body_size);
}

ArchiveMessage Transcript::archive_message(std::size_t index, TimeLabelCache& labels,
                                           std::string_view unread_date_label) const {
  const TranscriptMessage& m = messages[index];
  ArchiveMessage out;
  out.id = static_cast<std::uint32_t>(index + 1);
  out.timestamp = m.timestamp;
  // An unread date carries timestamp 0, for which the cache would give an empty label.
  if (m.flags & TranscriptMessage::kDateUnread) {
    out.time_label = unread_date_label;
  } else {
    out.time_label = labels.label(m.timestamp);
  }
  out.sender = sender(m);
  out.body = body(m);
  out.is_system = (m.flags & TranscriptMessage::kSystem) != 0;
  if (auto label = media_mark_label(m.mark)) out.media_label = std::string(*label);
  return out;
}

std::vector<ArchiveMessage> Transcript::archive_messages(std::string_view unread_date_label) const {
  std::vector<ArchiveMessage> out;
  out.reserve(messages.size());
  TimeLabelCache labels;
  for (std::size_t i = 0; i < messages.size(); ++i)
    out.push_back(archive_message(i, labels, unread_date_label));
  return out;
}

// The run holds the sink by reference, so the sink must outlive it.
TranscriptRun::TranscriptRun(std::string_view text, const MessageSink& sink,
                             std::string_view unread_date_label)
    : sink_(sink), unread_date_label_(unread_date_label) {
  kept_.text = text;
  // A message line of a chat is seldom under 48 bytes; more than that grows
  // the list as it goes. Reserving touches no memory.
  if (!sink_) kept_.messages.reserve(text.size() / 48);
}

void TranscriptRun::start(std::optional<std::int64_t> timestamp, std::string_view sender,
                          std::string_view body, MediaMark mark, bool is_system) {
  // Comes first: close still reads the old sender, body and flags that the lines below overwrite.
  close();
  ++count_;
  open_ = true;
  message_ = TranscriptMessage{};
  message_.timestamp = timestamp.value_or(0);
  message_.mark = mark;
  if (!timestamp) message_.flags |= TranscriptMessage::kDateUnread;
  if (is_system) message_.flags |= TranscriptMessage::kSystem;
  sender_ = sender;
  body_ = body;
  joined_ = false;
}

void TranscriptRun::continue_with(std::string_view line) {
  if (!open_) return;
  if (!joined_) {
    // The line right after the body, with only its "\n" between: the body
    // stays one stretch of the text.
    const char* const end = body_.data() + body_.size();
    // Say the body is 5 bytes at offset 20: its newline is byte 25, and a line of 3 bytes at 26
    // makes the body 9 bytes at 20. A "\r\n" or a skipped line in between fails the test. The
    // address is compared first, so *end is read only where a line follows.
    if (!body_.empty() && end + 1 == line.data() && *end == '\n') {
      body_ = std::string_view(body_.data(), body_.size() + 1 + line.size());
      return;
    }
    // assign replaces what an earlier message left in the buffer.
    body_joined_.assign(body_);
    joined_ = true;
  }
  body_joined_.push_back('\n');
  body_joined_.append(line);
}

Transcript TranscriptRun::finish() {
  close();
  return std::move(kept_);
}

namespace {

// Equal names, compared in place: names are short.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::uint32_t TranscriptRun::sender_index(std::string_view sender) {
  // A name's slot remembers the sender last found there, so most messages
  // cost one comparison; the map decides the rest.
  const std::size_t slot = sender.empty()
                               ? 0
                               : (sender.size() * 31 + static_cast<unsigned char>(sender.front()) * 7 +
                                  static_cast<unsigned char>(sender.back())) %
                                     recent_senders_.size();
  // Slots start at 0 and different names may share one, so the stored index is checked against the
  // table's size and its name compared before it is used. "Ann" gives slot (3 * 31 + 65 * 7 + 110)
  // % 64 = 18.
  const std::uint32_t recent = recent_senders_[slot];
  if (recent < kept_.senders.size() && same_name(kept_.senders[recent], sender)) return recent;
  auto [it, added] = sender_indexes_.try_emplace(sender, static_cast<std::uint32_t>(kept_.senders.size()));
  if (added) kept_.senders.push_back(sender);
  recent_senders_[slot] = it->second;
  return it->second;
}

void TranscriptRun::close() {
  if (!open_) return;
  open_ = false;
  const std::string_view text = kept_.text;
  // Offsets count from the start of the text, so a body lying elsewhere, such as a constant, must
  // be copied into `joined` instead.
  const bool in_text =
      !joined_ && body_.data() >= text.data() && body_.data() + body_.size() <= text.data() + text.size();
  if (sink_) {
    ArchiveMessageView out;
    out.id = count_;
    out.timestamp = message_.timestamp;
    if (message_.flags & TranscriptMessage::kDateUnread) {
      out.time_label = unread_date_label_;
    } else {
      out.time_label = labels_.label(message_.timestamp);
    }
    out.sender = sender_;
    out.body = joined_ ? std::string_view(body_joined_) : body_;
    out.is_system = (message_.flags & TranscriptMessage::kSystem) != 0;
    out.media_label = media_mark_label(message_.mark);
    // The body and label may view buffers that the next message rewrites, so a sink must copy what
    // it wants to keep after the call.
    sink_(out);
    return;
  }
  if (in_text) {
    // The casts rely on the text being at most kMaxTranscriptBytes long.
    message_.body_at = static_cast<std::uint32_t>(body_.data() - text.data());
    message_.body_size = static_cast<std::uint32_t>(body_.size());
  } else {
    const std::string_view body = joined_ ? std::string_view(body_joined_) : body_;
    message_.flags |= TranscriptMessage::kJoinedBody;
    message_.body_at = static_cast<std::uint32_t>(kept_.joined.size());
    message_.body_size = static_cast<std::uint32_t>(body.size());
    kept_.joined.append(body);
  }
  message_.sender = sender_index(sender_);
  kept_.messages.push_back(message_);
}

std::expected<Transcript, std::string> run_transcript(std::string_view text, const MessageSink& sink,
                                                      std::string_view unread_date_label,
                                                      std::string_view no_messages,
                                                      void (*read)(std::string_view, TranscriptRun&)) {
  TranscriptRun run(text, sink, unread_date_label);
  read(text, run);
  Transcript kept = run.finish();
  // Asks the count rather than kept.messages, which stays empty when a sink took the messages.
  if (run.count() == 0) return std::unexpected(std::string(no_messages));
  return kept;
}

}  // namespace tavik::archives
