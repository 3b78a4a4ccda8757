#pragma once
// The JSON forms of the archive records: the upload's "archive_json", a
// cloud fetch, the inspection service's archive content and the upload's
// answer.
//
// Writing: an object with its keys in field order; a source as its name
// ("WhatsApp"); an absent media label or reply as null. A text that is not
// UTF-8 cannot be written: the writer then fails and names the problem.
//
// Reading, strictly: the text is one JSON value (white space around it
// only); a key given twice fails ("duplicate member \"id\""); unknown keys are
// skipped; a missing required key fails naming it ("missing field
// `current_user`"); a value of the wrong type or range fails naming its key
// ("field `id`: invalid value: integer `-1`, expected u32"); an array in
// place of the object is read by position in field order ("invalid length 6,
// expected struct ArchiveChat with 7 elements"). Optional keys:
//   ArchiveChat       "cloud_synced" (false when missing)
//   ArchiveMessage    "media_label", "reply_to_id" (absent when missing or null)
//   CloudArchiveMeta  "last_opened_at_ms" (0 when missing; the array may
//                     leave out its last element)

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

std::expected<std::string, std::string> archive_chat_to_json(const ArchiveChat& chat);

// Appends `text` as the inside of a JSON string, escaped as nlohmann writes
// it (quote, backslash and control characters; the rest as it is). The
// text must be UTF-8.
void append_json_escaped(std::string& out, std::string_view text);

// The same JSON form written a message at a time, for a chat too large to
// hold whole: the header from `chat` (its messages are not read), then each
// added message, then the rest at finish(). A text that is not UTF-8 fails
// the message that holds it (its text says why) and leaves `out` as it was
// before that message.
class ArchiveChatJsonWriter {
 public:
  ArchiveChatJsonWriter(std::string& out, const ArchiveChat& chat);
  // Fails on the header's own texts; nothing is written then.
  std::expected<void, std::string> begin();
  std::expected<void, std::string> add(const ArchiveMessage& message);
  void finish();

 private:
  std::string& out_;
  const ArchiveChat& chat_;
  bool first_ = true;
};
std::expected<ArchiveChat, std::string> archive_chat_from_json(std::string_view text);

std::string cloud_archive_meta_to_json(const CloudArchiveMeta& meta);
std::expected<CloudArchiveMeta, std::string> cloud_archive_meta_from_json(std::string_view text);
// The same for a value already parsed strictly (an entry of a list answer).
std::expected<CloudArchiveMeta, std::string> cloud_archive_meta_from_value(const nlohmann::json& value);
// A list answer: an object whose member "archives" is an array of
// descriptors; a missing member reads as none. Any entry that does not read
// fails the whole list.
std::expected<std::vector<CloudArchiveMeta>, std::string> cloud_archive_list_from_json(std::string_view text);

}  // namespace tavik::archives
