#pragma once
// A plain-text export as its reader finds it: the text, and per message a
// record of 24 bytes saying where its parts lie in that text, so that a
// reader allocates nothing per message and what it keeps is a small part of
// the text. A message's full record (ArchiveMessage: its time label, sender
// and body as strings of their own) is made when something needs it, one at
// a time.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_parsers/large_block_allocator.h"
#include "src/ui/archives/archive_parsers/time_label_cache.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// The attachment a message's text marks, as one byte.
enum class MediaMark : std::uint8_t { None, MediaOmitted, FileAttached, Attached };

// "Media omitted", "File attached", "Attached"; none for None.
std::optional<std::string_view> media_mark_label(MediaMark mark);

struct TranscriptMessage {
  static constexpr std::uint8_t kSystem = 1;      // a line without an author
  static constexpr std::uint8_t kJoinedBody = 2;  // the body is in `joined`, not in the text
  static constexpr std::uint8_t kDateUnread = 4;  // the date did not read; timestamp 0

  std::int64_t timestamp = 0;  // Unix seconds
  std::uint32_t body_at = 0;   // where the body starts, in the text or in `joined`
  std::uint32_t body_size = 0;
  std::uint32_t sender = 0;  // index into the sender table
  MediaMark mark = MediaMark::None;
  std::uint8_t flags = 0;
};
static_assert(sizeof(TranscriptMessage) == 24);

// The largest text a transcript can point into, and the refusal of a larger
// one.
inline constexpr std::size_t kMaxTranscriptBytes = 0xFFFF'FFFF;
inline constexpr std::string_view kTranscriptTooLarge = "This export is too large to import on this device.";

// The messages of one text in file order; message i has id i + 1. Points
// into the text it was read from, which must outlive it.
struct Transcript {
  std::string_view text;
  std::vector<TranscriptMessage, LargeBlockAllocator<TranscriptMessage>> messages;
  std::vector<std::string_view> senders;  // distinct, in order of first use
  std::string joined;                     // the bodies whose lines are not one stretch of the text

  std::string_view body(const TranscriptMessage& m) const;
  std::string_view sender(const TranscriptMessage& m) const { return senders[m.sender]; }
  // The full record of message `index`; `unread_date_label` is the time
  // label of a message whose date did not read.
  ArchiveMessage archive_message(std::size_t index, TimeLabelCache& labels,
                                 std::string_view unread_date_label = {}) const;
  // Every message as its full record.
  std::vector<ArchiveMessage> archive_messages(std::string_view unread_date_label = {}) const;
};

// What a plain-text reader hands over, a message and its continuation lines
// at a time. Without a sink the messages are kept as a Transcript; with one,
// each goes there once complete (the next message started or the text
// ended), as a view into the text and the run's own buffers, and nothing
// else is kept, so an import holds the text and one message however long
// the transcript, and makes no strings per message.
class TranscriptRun {
 public:
  TranscriptRun(std::string_view text, const MessageSink& sink, std::string_view unread_date_label);

  // Closes the open message and opens one whose body, sender and date lie
  // in the text (the sender may also be a constant such as "System").
  void start(std::optional<std::int64_t> timestamp, std::string_view sender, std::string_view body,
             MediaMark mark, bool is_system);
  // A line of the text that starts no message: "\n" and the line join the
  // open message's body; before the first message it is dropped.
  void continue_with(std::string_view line);
  // Closes the open message; the kept messages (none with a sink).
  Transcript finish();
  // Messages started so far.
  std::uint32_t count() const { return count_; }

 private:
  void close();
  std::uint32_t sender_index(std::string_view sender);

  Transcript kept_;
  const MessageSink& sink_;
  std::string_view unread_date_label_;
  TimeLabelCache labels_;
  bool open_ = false;
  TranscriptMessage message_;
  std::string_view sender_;
  std::string_view body_;    // while the body is one stretch of the text
  std::string body_joined_;  // once it is not
  bool joined_ = false;
  std::unordered_map<std::string_view, std::uint32_t> sender_indexes_;
  std::array<std::uint32_t, 64> recent_senders_{};
  std::uint32_t count_ = 0;
};

// One reader's pass over `text`, where `read` starts and continues the run's
// messages: they go to `sink` when it is set (and none are kept), else they
// are kept and returned; `no_messages` when the text starts none.
std::expected<Transcript, std::string> run_transcript(std::string_view text, const MessageSink& sink,
                                                      std::string_view unread_date_label,
                                                      std::string_view no_messages,
                                                      void (*read)(std::string_view, TranscriptRun&));

}  // namespace tavik::archives
