#pragma once
// The upload body of a stored archive, made as it is sent: the JSON that
// upload_body writes, byte for byte, produced a piece at a time from the
// archive's body file, so an upload never holds the archive whole (neither
// its messages nor their JSON). Opening it walks the body once to count the
// participants and messages (the body's first keys) and to measure the
// whole, which the request sends before its first byte. Opening and reading
// do file work and encoding: the worker pool opens it, and the HTTP
// client's worker reads it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_records.h"
#include "src/ui/chat_messages_api/http_exchange.h"

namespace tavik::archives_api {

class ArchiveUploadBody final : public api::BodySource {
 public:
  // Fails on a body that does not read or decode and on text that is not
  // UTF-8: such a chat stays on the device.
  static std::expected<std::shared_ptr<ArchiveUploadBody>, std::string> open(
      archives::ArchiveBodyReader reader, const archives::ArchiveEntry& entry);

  std::uint64_t size() const override { return size_; }
  std::expected<std::size_t, std::string> read(char* into, std::size_t room) override;
  bool rewind() override;

  std::uint32_t participant_count() const { return participants_; }
  std::uint32_t message_count() const { return messages_; }

  // The whole body as one text (a small archive's, or a test's).
  std::expected<std::string, std::string> read_all();

  ArchiveUploadBody(archives::ArchiveBodyReader reader, archives::ArchiveChat header);
  ArchiveUploadBody(const ArchiveUploadBody&) = delete;
  ArchiveUploadBody& operator=(const ArchiveUploadBody&) = delete;

 private:
  enum class Stage { Prefix, Header, Messages, Suffix, Done };
  // Appends the next stretch of the body to pending_.
  std::expected<void, std::string> produce();
  std::expected<void, std::string> restart();

  archives::ArchiveBodyReader reader_;
  const archives::ArchiveChat header_;  // the chat without its messages
  std::string chunk_;                   // the archive's JSON not yet escaped
  std::optional<archives::ArchiveChatJsonWriter> writer_;
  std::string prefix_;   // the keys before "archive_json"'s text
  std::string pending_;  // made, not yet handed out
  std::size_t handed_ = 0;
  std::uint64_t made_ = 0;
  Stage stage_ = Stage::Prefix;
  std::uint64_t size_ = 0;
  std::uint32_t participants_ = 0;
  std::uint32_t messages_ = 0;
  std::uint32_t counted_ = 0;  // messages of the pass that runs
  // The first pass: it counts the distinct senders (exact texts).
  bool counting_ = false;
  std::unordered_set<std::string> senders_;
};

}  // namespace tavik::archives_api
