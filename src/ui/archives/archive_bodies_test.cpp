/*
 * Holds the body format and its file handling to protobuf's own bytes and to the damage checks.
 * Hand-encoded bodies are compared with the output of protobuf_body(), in memory and through a
 * writer's file, then decoded back to the same messages. The last test damages a finished file and
 * expects the whole read and the message-by-message walk to agree on refusing it. Tests that touch
 * the disk work in a TemporaryBodyFolder and take a body's name from finish() before reading it.
 */
#include "src/ui/archives/archive_bodies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "src/ui/archives/proto/archive_records.pb.h"
#include "src/ui/archives/testing/body_folder.h"

namespace tavik::archives {
namespace {

// A body as protobuf writes it, one ArchiveChatRecord per message: the
// form every body stored so far has.
std::string protobuf_body(const std::vector<ArchiveMessage>& messages) {
  std::string out;
  // Serialized protobuf records laid end to end parse as one record whose repeated fields are
  // joined, so this equals one record holding every message in order. An empty list gives an empty
  // string.
  for (const ArchiveMessage& m : messages) {
    store::ArchiveChatRecord one;
    auto& record = *one.add_messages();
    record.set_id(m.id);
    record.set_timestamp(m.timestamp);
    record.set_time_label(m.time_label);
    record.set_sender(m.sender);
    record.set_body(m.body);
    record.set_is_system(m.is_system);
    // Setting these only when the optional holds a value keeps a present "" or 0 apart from an
    // absent field; message 127 of edge_messages() has both.
    if (m.media_label) record.set_media_label(*m.media_label);
    if (m.reply_to_id) record.set_reply_to_id(*m.reply_to_id);
    one.AppendToString(&out);
  }
  return out;
}

ArchiveMessage message(std::uint32_t id, std::int64_t timestamp, std::string time_label, std::string sender,
                       std::string body, bool is_system, std::optional<std::string> media_label,
                       std::optional<std::uint32_t> reply_to_id) {
  return ArchiveMessage{.id = id,
                        .timestamp = timestamp,
                        .time_label = std::move(time_label),
                        .sender = std::move(sender),
                        .body = std::move(body),
                        .is_system = is_system,
                        .media_label = std::move(media_label),
                        .reply_to_id = reply_to_id};
}

// Every field at its default, at the edges of its varint's length, present
// but empty or 0, and texts that are no UTF-8 or longer than one length byte
// holds.
std::vector<ArchiveMessage> edge_messages() {
  // A varint carries 7 bits a byte, so 127 and 16,383 are the last values of one and two bytes,
  // and 128 and 16,384 the first that need one more. The body lengths 200 and 20,000 likewise need
  // two and three length bytes. The explicit length 10 keeps the zero byte and what follows it;
  // without it the string would end after "nul".
  return {
      message(0, 0, "", "", "", false, std::nullopt, std::nullopt),
      message(1, 1'700'000'000, "14 Nov 2023 22:13", "Ann", "hi", false, std::nullopt, std::nullopt),
      message(2, -1, "", "System", "Ann added Bob", true, std::nullopt, std::nullopt),
      message(127, std::numeric_limits<std::int64_t>::min(), "x", "B", "b", false, "", 0),
      message(128, std::numeric_limits<std::int64_t>::max(), "", "", "", true, "Photo", 127),
      message(16'383, 127, "l", "not \xff\xfe utf-8", std::string("nul\0inside", 10), false, "File attached",
              128),
      message(16'384, 128, "", "Carlos García", std::string(200, 'a'), false, std::nullopt, 16'384),
      message(std::numeric_limits<std::uint32_t>::max(), 1, "", "", std::string(20'000, 'b'), false,
              std::nullopt, std::numeric_limits<std::uint32_t>::max()),
  };
}

TEST(ArchiveBodies, WrittenByHandByteForByteAsProtobufWritesThemAndReadBack) {
  const std::vector<ArchiveMessage> messages = edge_messages();
  EXPECT_EQ(encode_archive_body(messages), protobuf_body(messages));
  // Each message is also encoded alone, so a mismatch names the id at fault.
  for (const ArchiveMessage& m : messages) {
    SCOPED_TRACE(m.id);
    EXPECT_EQ(encode_archive_body({m}), protobuf_body({m}));
  }
  // A body written the earlier way and one written now read as the same messages.
  EXPECT_EQ(decode_archive_body(protobuf_body(messages)).value(), messages);
  EXPECT_EQ(decode_archive_body(encode_archive_body(messages)).value(), messages);
}

TEST(ArchiveBodies, TheWriterFileIsTheProtobufBodyAcrossItsChunks) {
  testing::TemporaryBodyFolder folder;
  // Enough bytes that the writer hands its buffer to the file several times,
  // one message larger than a whole chunk among them.
  std::vector<ArchiveMessage> messages;
  // Bodies run from 40 to 129 bytes, about 2.5 million bytes in all, which is some 38 buffers of
  // 64 KiB.
  for (std::uint32_t i = 1; i <= 30'000; ++i) {
    messages.push_back(message(
        i, 1'600'000'000 + i * 60, "01 Jan 2021 00:00", i % 3 ? "Ann" : "Bob", std::string(40 + i % 90, 'w'),
        i % 50 == 0, i % 7 == 0 ? std::optional<std::string>("Media omitted") : std::nullopt, std::nullopt));
    // 3 MiB is 48 buffers in one message. It repeats id 15,000 with an earlier timestamp, so the
    // comparison also shows that duplicates and unsorted times are kept as given.
    if (i == 15'000) messages.push_back(message(i, 1, "", "Ann", std::string(3 << 20, 'L'), false, {}, {}));
  }
  auto writer = ArchiveBodyWriter::create(folder.path()).value();
  for (const ArchiveMessage& m : messages) writer.add(ArchiveMessageView(m));
  EXPECT_EQ(writer.count(), messages.size());
  const std::string name = writer.finish().value();

  // The entry gets no stamp, so the read compares neither length nor checksum; the byte comparison
  // below does that work.
  ArchiveEntry entry;
  entry.body_file = name;
  const std::string bytes = read_archive_body(folder.path(), entry).value();
  // Comparing inside EXPECT_TRUE prints the short text on failure instead of two bodies of over 5
  // MB.
  EXPECT_TRUE(bytes == protobuf_body(messages)) << "the file differs from protobuf's body";
  EXPECT_EQ(decode_archive_body(bytes).value(), messages);
}

// Every message the reader gives, or why it stopped.
std::expected<std::vector<ArchiveMessage>, std::string> read_through(const std::filesystem::path& folder,
                                                                     const ArchiveEntry& entry) {
  auto reader = ArchiveBodyReader::open(folder, entry);
  if (!reader) return std::unexpected(std::move(reader.error()));
  std::vector<ArchiveMessage> messages;
  for (;;) {
    auto next = reader->next();
    // A wrong checksum shows only here, at the end of the file, so messages already collected are
    // dropped in favour of the error.
    if (!next) return std::unexpected(std::move(next.error()));
    if (!*next) return messages;
    messages.push_back(std::move(**next));
  }
}

// The reader an upload walks refuses a damaged body as the whole read does,
// the checksum once it has read the file through.
TEST(ArchiveBodies, TheReaderRefusesADamagedBodyAsTheWholeReadDoes) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& file, ArchiveEntry& entry)> damage;
    bool refused;
  };
  // Opening for both in and out keeps the file's content, and flipping the lowest bit changes the
  // byte without changing the length, so of the stamp only the checksum can tell.
  const auto flip_last_byte = [](const std::filesystem::path& file, ArchiveEntry&) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekg(-1, std::ios::end);
    const char last = static_cast<char>(out.get());
    // A file stream needs a seek between reading and writing, and get() has moved past the byte to
    // replace.
    out.seekp(-1, std::ios::end);
    out.put(static_cast<char>(last ^ 1));
  };
  const std::vector<Case> cases{
      {"as written", [](const std::filesystem::path&, ArchiveEntry&) {}, false},
      {"cut short",
       [](const std::filesystem::path& file, ArchiveEntry&) {
         // One byte less no longer matches the stamp's length, so opening already fails.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
       },
       true},
      {"a byte changed", flip_last_byte, true},
      {"a byte changed, the entry without a stamp",
       [&](const std::filesystem::path& file, ArchiveEntry& entry) {
         flip_last_byte(file, entry);
         // With no stamp to compare, the changed byte goes unnoticed as long as the body still
         // decodes.
         entry.body_stamp.reset();
       },
       false},
      {"a link to a copy outside the folder",
       [](const std::filesystem::path& file, ArchiveEntry&) {
         // The copy has the same bytes, length and checksum, so being a link is the only ground
         // for refusal.
         const auto outside = file.parent_path().parent_path() / (file.filename().string() + ".outside");
         std::filesystem::copy_file(file, outside, std::filesystem::copy_options::overwrite_existing);
         std::filesystem::remove(file);
         std::filesystem::create_symlink(outside, file);
       },
       true},
  };
  const std::vector<ArchiveMessage> messages = edge_messages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TemporaryBodyFolder folder;
    auto writer = ArchiveBodyWriter::create(folder.path()).value();
    for (const ArchiveMessage& m : messages) writer.add(ArchiveMessageView(m));
    ArchiveEntry entry;
    entry.body_file = writer.finish().value();
    // The stamp is taken after finish() and before the damage, so it describes the intact file.
    entry.body_stamp = writer.stamp();
    c.damage(folder.path() / entry.body_file, entry);
    const auto whole = read_archive_body(folder.path(), entry);
    const auto walked = read_through(folder.path(), entry);
    EXPECT_EQ(!whole, c.refused);
    EXPECT_EQ(!walked, c.refused) << (walked ? "" : walked.error());
    // Only the count is compared, since a changed byte may alter a message's content.
    if (!c.refused && walked) EXPECT_EQ(walked->size(), messages.size());
  }
}

}  // namespace
}  // namespace tavik::archives
