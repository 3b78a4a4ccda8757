#include "src/ui/archives_api/archive_upload_body.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/testing/reset_store.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/archives_api/archive_requests.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::archives_api {
namespace {

using archives::ArchiveChat;
using archives::ArchiveEntry;
using archives::ArchiveMessage;

ArchiveMessage message(std::uint32_t id, std::string sender, std::string body) {
  ArchiveMessage m;
  m.id = id;
  m.timestamp = 1709647620 + id;
  m.time_label = "05 Mar 2024 14:07";
  m.sender = std::move(sender);
  m.body = std::move(body);
  return m;
}

// A chat whose texts need every kind of escape, long enough to cross many
// pieces, stored as a body file of `folder`; its entry.
ArchiveEntry stored_chat(const std::filesystem::path& folder, std::size_t filler,
                         ArchiveChat* whole = nullptr) {
  ArchiveChat chat;
  // The archive's JSON is itself a string value in the upload, so its escapes are escaped again.
  // The quote in this id first becomes \" in the archive's JSON and then \\\" in the upload. The
  // id and title put such characters in the header, not only in the messages.
  chat.id = "fam\"ily-1709650000000";
  chat.title = "Family \\ \"Chat\" \u00e9\U0001F98A";
  chat.current_user = "Ann";
  chat.imported_at = 1709650000;
  chat.messages.push_back(message(1, "Ann", "quote \" backslash \\ slash / tab \t newline \n cr \r"));
  // JSON requires an escape for characters below 0x20 but not for DEL (0x7f), so this text holds
  // both sides of that rule.
  chat.messages.push_back(message(2, "Bob", std::string("controls \x01\x1f\b\f and DEL \x7f")));
  ArchiveMessage media = message(3, "System", "");
  media.is_system = true;
  media.media_label = "";
  media.reply_to_id = 0;
  chat.messages.push_back(media);
  // Even steps are Cy's and odd ones Ann's: i = 0 gives id 4 from Cy, i = 1 gives id 5 from Ann.
  // With one filler or more the chat therefore has four senders: Ann, Bob, System and Cy.
  for (std::size_t i = 0; i < filler; ++i)
    chat.messages.push_back(
        message(static_cast<std::uint32_t>(4 + i), i % 2 ? "Ann" : "Cy", std::string(90, 'x')));
  ArchiveEntry entry = archives::entry_of(chat);
  // The entry gets its body file's name only here. The tests open, cut or remove the file through
  // the folder and this name.
  entry.body_file = archives::write_archive_body(folder, chat.messages).value();
  if (whole) *whole = chat;
  return entry;
}

// What the in-memory upload makes of the chat.
std::string upload_of(const ArchiveChat& chat, std::uint32_t participants) {
  // The caller states the participant count by hand, so the count the streamed body makes for
  // itself is held against an independent number.
  return upload_body(ArchiveUpload{.source = "whatsapp",
                                   .display_name = chat.title,
                                   .participant_count = participants,
                                   .message_count = static_cast<std::uint32_t>(chat.messages.size()),
                                   .archive_json = archives::archive_chat_to_json(chat).value()})
      .value();
}

// Reads until a piece of zero bytes, which marks the end. After a failed read it returns what came
// so far, so the caller's comparison fails as well as the expectation here.
std::string read_in_pieces(ArchiveUploadBody& body, std::size_t room) {
  std::string out;
  std::vector<char> piece(room);
  for (;;) {
    auto n = body.read(piece.data(), room);
    EXPECT_TRUE(n) << n.error();
    if (!n || *n == 0) return out;
    out.append(piece.data(), *n);
  }
}

class ArchiveUploadBodyTest : public ::testing::Test {
 protected:
  // The store is reset on both sides of a test, so that entries left by an earlier test do not
  // reach this one and its own do not stay behind.
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
  archives::testing::TemporaryBodyFolder bodies_;
};

TEST_F(ArchiveUploadBodyTest, MakesTheUploadsJsonByteForByteInAnyPieces) {
  ArchiveChat chat;
  const ArchiveEntry entry = stored_chat(bodies_.path(), 3'000, &chat);
  const std::string expected = upload_of(chat, 4);  // Ann, Bob, System, Cy
  auto body =
      ArchiveUploadBody::open(archives::ArchiveBodyReader::open(bodies_.path(), entry).value(), entry);
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ((*body)->size(), expected.size());
  EXPECT_EQ((*body)->participant_count(), 4u);
  EXPECT_EQ((*body)->message_count(), chat.messages.size());
  // A room of 1 cuts inside escape sequences, and 7 does not line up with sizes that are powers of
  // two. The rewind after each pass is needed because the pass leaves the body at its end.
  for (std::size_t room : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
    SCOPED_TRACE(room);
    EXPECT_EQ(read_in_pieces(**body, room), expected);
    ASSERT_TRUE((*body)->rewind()) << "a re-send starts again";
  }
  // Half read, then started again: the same bytes from the first.
  std::vector<char> piece(100'000);
  // The fillers alone hold 3'000 times 90, or 270'000, bytes of text, so a read of at most 100'000
  // stops well before the end.
  ASSERT_TRUE((*body)->read(piece.data(), piece.size()));
  ASSERT_TRUE((*body)->rewind());
  EXPECT_EQ((*body)->read_all().value(), expected);
}

TEST_F(ArchiveUploadBodyTest, RefusesWhatCannotTravel) {
  struct Case {
    const char* what;
    std::function<void(ArchiveEntry&)> spoil;
  };
  // The first two cases spoil the file, the last two the text. 0xFF occurs nowhere in UTF-8, and
  // 0xC3 starts a two-byte sequence that the end of the title leaves unfinished.
  const std::vector<Case> cases{
      {"a body file cut inside a message",
       [&](ArchiveEntry& entry) {
         const auto path = bodies_.path() / entry.body_file;
         std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
       }},
      {"a missing body file",
       [&](ArchiveEntry& entry) { std::filesystem::remove(bodies_.path() / entry.body_file); }},
      {"a message that is not UTF-8",
       [&](ArchiveEntry& entry) {
         std::filesystem::remove(bodies_.path() / entry.body_file);
         entry.body_file =
             archives::write_archive_body(bodies_.path(), {message(1, "Ann", "bad \xff byte")}).value();
       }},
      {"a title that is not UTF-8", [](ArchiveEntry& entry) { entry.title = "bad \xc3"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveEntry entry = stored_chat(bodies_.path(), 2'000);
    c.spoil(entry);
    auto reader = archives::ArchiveBodyReader::open(bodies_.path(), entry);
    // Either step may refuse. When the reader itself fails, the && stops before the empty result
    // is dereferenced.
    EXPECT_FALSE(reader && ArchiveUploadBody::open(std::move(*reader), entry));
  }
}

// Through the HTTP client to the stand-in.
class StreamedUpload : public api::StandInTest {
 protected:
  void TearDown() override {
    // The size test lowers limit_bytes, which could make the service refuse a later test's upload,
    // so the limit is set to 64 MiB (67'108'864 bytes) here.
    stand_in().put_state("archive-service", {{"keep_duplicates", false}, {"limit_bytes", 64 << 20}});
    api::StandInTest::TearDown();
  }
  archives::testing::TemporaryBodyFolder bodies_;
};

TEST_F(StreamedUpload, ArrivesWholeAndARetryOfTheSameArchiveIsTheSameUpload) {
  ArchiveChat chat;
  const ArchiveEntry entry = stored_chat(bodies_.path(), 20'000, &chat);
  const auto open = [&] {
    return ArchiveUploadBody::open(archives::ArchiveBodyReader::open(bodies_.path(), entry).value(), entry)
        .value();
  };
  auto first = run(upload_cloud_archive_stream(open(), entry.id));
  ASSERT_TRUE(first) << first.error().message();
  auto again = run(upload_cloud_archive_stream(open(), entry.id));
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ(again->id, first->id);

  const auto sent = stand_in().requests("chat_api", "/v1/archives/upload");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at("body_text").get<std::string>(), upload_of(chat, 4));
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "idempotency-key"), "archive:" + entry.id);
  const auto fetched = run(fetch_cloud_archive_json(first->id));
  ASSERT_TRUE(fetched);
  EXPECT_EQ(archives::archive_chat_from_json(*fetched).value().messages, chat.messages);
}

TEST_F(StreamedUpload, ASizeTheServiceRefusesIsRefusedBeforeItsBodyIsMade) {
  const ArchiveEntry entry = stored_chat(bodies_.path(), 2'000);
  auto body = ArchiveUploadBody::open(archives::ArchiveBodyReader::open(bodies_.path(), entry).value(), entry)
                  .value();
  // One byte under the body's size is the narrowest refusal there can be.
  stand_in().put_state("archive-service", {{"limit_bytes", body->size() - 1}});

  // A body that fails at its first piece shows whether any was asked for.
  class Counting final : public api::BodySource {
   public:
    explicit Counting(std::shared_ptr<ArchiveUploadBody> inner) : inner_(std::move(inner)) {}
    std::uint64_t size() const override { return inner_->size(); }
    std::expected<std::size_t, std::string> read(char*, std::size_t) override {
      ++reads;
      return std::unexpected(std::string("a piece was asked for"));
    }
    bool rewind() override { return true; }
    int reads = 0;

   private:
    std::shared_ptr<ArchiveUploadBody> inner_;
  };
  // The test keeps its own pointer, so it can look at the read count after the upload has ended.
  auto counting = std::make_shared<Counting>(body);
  auto refused = run(upload_cloud_archive_stream(counting, entry.id));
  ASSERT_FALSE(refused);
  EXPECT_TRUE(is_too_large(refused.error())) << refused.error().message();
  EXPECT_EQ(counting->reads, 0);
}

}  // namespace
}  // namespace tavik::archives_api
