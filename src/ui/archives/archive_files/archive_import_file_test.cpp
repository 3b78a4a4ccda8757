// The import of a loaded transcript as the screen runs it: the text is
// shared, not copied, and each message goes to the archive's body file as
// it is read, so the import's own memory stays far below the text however
// many messages it holds; a transcript's repair never passes its limit.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_files/archive_read.h"
#include "src/ui/archives/archive_parsers/testing/alloc_meter.h"
#include "src/ui/archives/testing/body_folder.h"
#include "veltra/executor.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace tavik::archive_files {
namespace {

using archives::ArchiveSource;

TEST(TranscriptText, RepairsStrayBytesButNeverPastItsLimit) {
  EXPECT_EQ(transcript_text("fine \xE2\x80\x8E text").value(), "fine \xE2\x80\x8E text");
  EXPECT_EQ(transcript_text("a\xff"
                            "b",
                            100)
                .value(),
            "a\xEF\xBF\xBD"
            "b");
  // Ten stray bytes would grow to thirty.
  EXPECT_FALSE(transcript_text(std::string(10, '\xff'), 29).has_value());
  EXPECT_EQ(transcript_text(std::string(10, '\xff'), 30).value().size(), 30u);
}

// What the page's decoder (the web's UTF-8 decode, as Node's and the web
// engine's TextDecoder give it) makes of the same bytes, so that a file
// reads alike on both roads.
TEST(TranscriptText, ReadsBytesAsThePagesDecoderDoes) {
#define FFFD "\xEF\xBF\xBD"
  struct Case {
    std::string_view bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFhi", "hi"},                        // one byte-order mark dropped
      {"\xEF\xBB\xBF\xEF\xBB\xBFh", "\xEF\xBB\xBFh"},  // not a second
      {"c\xC3", "c" FFFD},                             // a cut two-byte character
      {"\xE2\x82x", FFFD "x"},                         // a cut three-byte one: one mark
      {"\xF0\x9F\x98!", FFFD "!"},                     // a cut four-byte one: one mark
      {"\xF0\x9F\x98\xFF", FFFD FFFD},                 // cut, then a byte that starts nothing
      {"\xE0\x80\x80", FFFD FFFD FFFD},                // overlong: each byte alone
      {"\xED\xA0\x80", FFFD FFFD FFFD},                // a surrogate
      {"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},       // above U+10FFFF
      {"\xC0\xAF", FFFD FFFD},                         // C0 starts nothing
      {"\xE1\x80\xE1\x80\x80", FFFD "\xE1\x80\x80"},   // a cut one before a whole one
      {"\x80", FFFD},
  };
#undef FFFD
  for (const Case& c : cases) {
    EXPECT_EQ(transcript_text(std::string(c.bytes)).value(), c.text) << ::testing::PrintToString(c.bytes);
  }
}

TEST(ImportLoadedText, HoldsOneMessageAtATimeAndWritesTheBody) {
  archives::testing::TemporaryBodyFolder bodies;
  std::string text;
  for (int i = 0; i < 60'000; ++i)
    text += "01/02/2024, 10:00 - Ann: message number " + std::to_string(i) + "\n";
  auto loaded = std::make_shared<const ExtractedText>(ExtractedText{std::move(text), "Big"});
  const std::size_t size = loaded->text.size();

  std::size_t peak = 0;
  std::expected<std::vector<archives::ArchiveEntry>, std::string> entries;
  const auto progress = std::make_shared<ImportProgress>();
  {
    archives::testing::AllocMeter meter;
    entries = veltra::testing::run_task(
        import_loaded_text(ArchiveSource::WhatsApp, loaded, "Ann", "Big", bodies.path(), progress),
        std::chrono::seconds(60));
    peak = meter.peak();
  }
  ASSERT_TRUE(entries.has_value()) << entries.error();
  ASSERT_EQ(entries->size(), 1u);
  const auto& entry = entries->front();
  EXPECT_EQ(entry.message_count, 60'000u);
  EXPECT_EQ(progress->messages.load(), 60'000u) << "the count the screen shows";
  EXPECT_TRUE(entry.id.starts_with("big-"));
  EXPECT_EQ(bodies.files(), 1u);
  EXPECT_LT(peak, size / 2) << "peak " << peak << " for a text of " << size;

  auto body = archives::read_archive_body(bodies.path(), entry);
  ASSERT_TRUE(body.has_value());
  auto messages = archives::decode_archive_body(*body).value();
  ASSERT_EQ(messages.size(), 60'000u);
  EXPECT_EQ(messages.back().body, "message number 59999");
}

TEST(ImportLoadedText, AFailedImportLeavesNoBodyBehind) {
  archives::testing::TemporaryBodyFolder bodies;
  auto loaded = std::make_shared<const ExtractedText>(ExtractedText{std::string(100'000, '\n'), "Empty"});
  auto entries = veltra::testing::run_task(
      import_loaded_text(ArchiveSource::WhatsApp, loaded, "", "Empty", bodies.path()));
  ASSERT_FALSE(entries.has_value());
  EXPECT_TRUE(entries.error().starts_with("No parseable messages found."));
  EXPECT_EQ(bodies.files(), 0u);
}

// A cancel stops the import with its own error and leaves no body, whether
// the parse writes as it reads (WhatsApp) or reads the whole export first
// (Telegram).
TEST(ImportLoadedText, ACancelledImportLeavesNoBodyBehind) {
  std::string whatsapp;
  for (int i = 0; i < 1'000; ++i) whatsapp += "01/02/2024, 10:00 - Ann: line " + std::to_string(i) + "\n";
  const std::string telegram = R"({"chats":{"list":[{"name":"A","messages":[{"id":1,"type":"message",)"
                               R"("date":"2024-03-12T14:07:33","from":"Ann","text":"hi"}]}]}})";
  struct Case {
    ArchiveSource source;
    std::string text;
  } cases[] = {{ArchiveSource::WhatsApp, whatsapp}, {ArchiveSource::Telegram, telegram}};
  for (const Case& c : cases) {
    archives::testing::TemporaryBodyFolder bodies;
    auto loaded = std::make_shared<const ExtractedText>(ExtractedText{c.text, "Chat"});
    const auto progress = std::make_shared<ImportProgress>();
    auto finished = veltra::testing::run_task(
        import_loaded_text(c.source, loaded, "Ann", "Chat", bodies.path(), progress));
    ASSERT_TRUE(finished.has_value()) << finished.error();
    EXPECT_GT(progress->messages.load(), 0u);
    for (const auto& entry : *finished) archives::remove_archive_body(bodies.path(), entry.body_file);

    progress->cancelled = true;
    auto cancelled = veltra::testing::run_task(
        import_loaded_text(c.source, loaded, "Ann", "Chat", bodies.path(), progress));
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_EQ(cancelled.error(), kImportCancelled);
    EXPECT_EQ(bodies.files(), 0u) << static_cast<int>(c.source);
  }
}

// Cancel still shows while the import closes its body and comes back to the
// main thread; a press then cancels too, though every message was read.
TEST(ImportLoadedText, ACancelAfterTheLastMessageWasReadStillCancels) {
  std::string whatsapp;
  for (int i = 0; i < 1'000; ++i) whatsapp += "01/02/2024, 10:00 - Ann: line " + std::to_string(i) + "\n";
  archives::testing::TemporaryBodyFolder bodies;
  auto loaded = std::make_shared<const ExtractedText>(ExtractedText{whatsapp, "Chat"});
  const auto progress = std::make_shared<ImportProgress>();
  std::optional<veltra::WorkHold> hold;
  std::optional<std::expected<std::vector<archives::ArchiveEntry>, std::string>> out;
  veltra::TaskScope scope;
  scope.spawn([&]() -> veltra::Task<void> {
    auto import = import_loaded_text(ArchiveSource::WhatsApp, loaded, "Ann", "Chat", bodies.path(), progress);
    hold.emplace(veltra::hold_queued_work(std::chrono::seconds(10)));  // its return waits
    out = co_await std::move(import);
  });
  ASSERT_TRUE(veltra::testing::run_until([&] { return hold.has_value(); }));
  while (progress->messages.load() < 1'000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the body is closed on the pool
  progress->cancelled = true;
  hold->release();
  ASSERT_TRUE(veltra::testing::run_until([&] { return out.has_value(); }));
  ASSERT_FALSE(out->has_value());
  EXPECT_EQ(out->error(), kImportCancelled);
  EXPECT_EQ(bodies.files(), 0u);
}

}  // namespace
}  // namespace tavik::archive_files
