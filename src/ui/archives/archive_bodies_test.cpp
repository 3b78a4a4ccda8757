#include "src/ui/archives/archive_bodies.h"

#include <gtest/gtest.h>

#include <cstdint>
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
  for (const ArchiveMessage& m : messages) {
    store::ArchiveChatRecord one;
    auto& record = *one.add_messages();
    record.set_id(m.id);
    record.set_timestamp(m.timestamp);
    record.set_time_label(m.time_label);
    record.set_sender(m.sender);
    record.set_body(m.body);
    record.set_is_system(m.is_system);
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
  for (std::uint32_t i = 1; i <= 30'000; ++i) {
    messages.push_back(message(
        i, 1'600'000'000 + i * 60, "01 Jan 2021 00:00", i % 3 ? "Ann" : "Bob", std::string(40 + i % 90, 'w'),
        i % 50 == 0, i % 7 == 0 ? std::optional<std::string>("Media omitted") : std::nullopt, std::nullopt));
    if (i == 15'000) messages.push_back(message(i, 1, "", "Ann", std::string(3 << 20, 'L'), false, {}, {}));
  }
  auto writer = ArchiveBodyWriter::create(folder.path()).value();
  for (const ArchiveMessage& m : messages) writer.add(ArchiveMessageView(m));
  EXPECT_EQ(writer.count(), messages.size());
  const std::string name = writer.finish().value();

  ArchiveEntry entry;
  entry.body_file = name;
  const std::string bytes = read_archive_body(folder.path(), entry).value();
  EXPECT_TRUE(bytes == protobuf_body(messages)) << "the file differs from protobuf's body";
  EXPECT_EQ(decode_archive_body(bytes).value(), messages);
}

}  // namespace
}  // namespace tavik::archives
