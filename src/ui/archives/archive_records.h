#pragma once
// The records of imported chat archives: the three sources, one archived
// message, one archived chat and the cloud copy's descriptor. Their JSON
// forms are in archive_json.h, their stored lists in archive_store.h.
// Archive times are Unix seconds, the descriptor's are Unix milliseconds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::archives {

// The order of the values is fixed: it is the shell's source byte.
enum class ArchiveSource : std::uint8_t { WhatsApp = 0, Telegram = 1, WeChat = 2 };

inline constexpr std::array<ArchiveSource, 3> kArchiveSources{ArchiveSource::WhatsApp,
                                                              ArchiveSource::Telegram, ArchiveSource::WeChat};

// "WhatsApp", "Telegram", "WeChat": the name in JSON, in the stored record
// and in texts shown to the user.
std::string_view source_name(ArchiveSource source);
// "whatsapp", "telegram", "wechat": the word of the store keys and of the
// cloud descriptor's "source".
std::string_view source_key_word(ArchiveSource source);
// The source of a name as source_name writes it; none for any other text.
std::optional<ArchiveSource> source_from_name(std::string_view name);
// The source of the shell's source byte; none above 2.
std::optional<ArchiveSource> source_from_byte(std::uint8_t byte);

// "app.chat.archives." + the key word: the source's list kept on the device.
std::string archive_list_key(ArchiveSource source);
// "app.chat.archives_imported." + the key word: the files imported from the
// source, by fingerprint.
std::string imported_files_key(ArchiveSource source);
// "app.chat.archives_cloud_index." + the key word: the source's cloud index.
std::string cloud_index_key(ArchiveSource source);

struct ArchiveMessage {
  std::uint32_t id = 0;        // 1, 2, 3 … in file order; Telegram's own id (0 when none)
  std::int64_t timestamp = 0;  // Unix seconds; 0 when the date could not be read
  std::string time_label;      // archive_time_label(timestamp), or the parser's own text
  std::string sender;          // "System" for lines without an author
  std::string body;            // lines joined by "\n"
  bool is_system = false;
  std::optional<std::string> media_label;    // present even when empty
  std::optional<std::uint32_t> reply_to_id;  // present even when 0 (Telegram only)
  bool operator==(const ArchiveMessage&) const = default;
};

// An ArchiveMessage whose texts lie elsewhere (the export's text, a reader's
// buffers): what a reader hands on while it streams, so that no message
// needs strings of its own. Valid only during the call it is passed to.
struct ArchiveMessageView {
  std::uint32_t id = 0;
  std::int64_t timestamp = 0;
  std::string_view time_label;
  std::string_view sender;
  std::string_view body;
  bool is_system = false;
  std::optional<std::string_view> media_label;
  std::optional<std::uint32_t> reply_to_id;

  ArchiveMessageView() = default;
  explicit ArchiveMessageView(const ArchiveMessage& m)
      : id(m.id),
        timestamp(m.timestamp),
        time_label(m.time_label),
        sender(m.sender),
        body(m.body),
        is_system(m.is_system),
        media_label(m.media_label ? std::optional<std::string_view>(*m.media_label) : std::nullopt),
        reply_to_id(m.reply_to_id) {}
  // The message with copies of its texts.
  ArchiveMessage to_message() const {
    return ArchiveMessage{
        .id = id,
        .timestamp = timestamp,
        .time_label = std::string(time_label),
        .sender = std::string(sender),
        .body = std::string(body),
        .is_system = is_system,
        .media_label = media_label ? std::optional<std::string>(std::string(*media_label)) : std::nullopt,
        .reply_to_id = reply_to_id};
  }
};

struct ArchiveChat {
  std::string id;  // make_archive_id(title) at import; the cloud id for a fetched copy
  ArchiveSource source = ArchiveSource::WhatsApp;
  std::string title;
  std::string current_user;      // the sender the user chose as "me"; may be empty
  std::int64_t imported_at = 0;  // Unix seconds
  std::vector<ArchiveMessage> messages;
  bool cloud_synced = false;  // true once the archive also lives in the cloud
  bool operator==(const ArchiveChat&) const = default;
};

// One archive of a source's stored list: what the list shows and an upload
// needs, without the messages, which are kept apart in the archive's body
// (archive_bodies.h) and read only while something needs them.
// A body file as it was written: its length and a checksum of its bytes
// (64-bit FNV-1a). Bodies written before these were kept have none and are
// checked by their message count alone.
struct BodyStamp {
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
  bool operator==(const BodyStamp&) const = default;
};

struct ArchiveEntry {
  std::string id;
  ArchiveSource source = ArchiveSource::WhatsApp;
  std::string title;
  std::string current_user;
  std::int64_t imported_at = 0;  // Unix seconds
  std::uint32_t message_count = 0;
  bool cloud_synced = false;
  // The service refused its upload for its size: it stays on this device and
  // is not offered to the service again.
  bool too_large_for_cloud = false;
  // The name of the file holding its messages; empty for an archive stored
  // by an earlier version, whose messages are `inline_body` (the stored form
  // of an ArchiveChatRecord holding only its messages).
  std::string body_file;
  std::string inline_body;
  std::optional<BodyStamp> body_stamp;  // of `body_file`
  bool operator==(const ArchiveEntry&) const = default;
};

// One archive in the cloud, as the service answers an upload.
struct CloudArchiveMeta {
  std::string id;            // the cloud id; a fetched copy takes it
  std::string source;        // key word of the source
  std::string display_name;  // the title sent with the upload
  std::uint32_t participant_count = 0;
  std::uint32_t message_count = 0;
  std::int64_t byte_size = 0;  // set by the service
  std::int64_t created_at_ms = 0;
  std::int64_t last_opened_at_ms = 0;  // 0 when the service gave none
  bool operator==(const CloudArchiveMeta&) const = default;
};

}  // namespace tavik::archives
