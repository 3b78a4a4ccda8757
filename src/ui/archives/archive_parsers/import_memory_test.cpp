// A transcript the size of a long chat (or a bomb made to look like one)
// is read holding the text and one message at a time: what the readers
// allocate stays far below the text itself, whatever its lines hold.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "src/ui/archives/archive_parsers/testing/alloc_meter.h"
#include "src/ui/archives/archive_parsers/testing/parser_fixtures.h"
#include "src/ui/archives/archive_parsers/wechat_export.h"
#include "src/ui/archives/archive_parsers/whatsapp_export.h"

namespace tavik::archives {
namespace {

using testing::AllocMeter;

struct Bomb {
  std::string_view name;
  std::string text;
  std::size_t messages;
};

std::string repeated(std::string_view line, std::size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (std::size_t i = 0; i < times; ++i) text.append(line);
  return text;
}

TEST(ImportMemory, AReaderWithASinkHoldsOneMessageAtATime) {
  const Bomb bombs[] = {
      {"WhatsApp: a million empty lines", std::string(1'000'000, '\n'), 0},
      {"WhatsApp: 100,000 short messages", repeated("01/02/2024, 10:00 - Ann: hi\n", 100'000), 100'000},
      {"WeChat: 100,000 short messages", repeated("[2024-01-02 10:00] Ann: hi\n", 100'000), 100'000},
  };
  for (const auto& bomb : bombs) {
    SCOPED_TRACE(bomb.name);
    std::size_t received = 0;
    const MessageSink sink = [&](const ArchiveMessageView&) { ++received; };
    const auto clock = testing::fixed_clock();
    std::size_t peak = 0;
    {
      AllocMeter meter;
      const bool wechat = bomb.name.starts_with("WeChat");
      auto chat = wechat ? import_wechat_export(bomb.text, "Ann", "Bomb", clock, sink)
                         : import_whatsapp_export(bomb.text, "Ann", "Bomb", clock, sink);
      EXPECT_EQ(chat.has_value(), bomb.messages > 0);
      if (chat) EXPECT_TRUE(chat->messages.empty()) << "the sink had them all";
      peak = meter.peak();
    }
    EXPECT_EQ(received, bomb.messages);
    // Anything kept per line passes the text's size many times over.
    EXPECT_LE(peak, bomb.text.size() / 2 + 64 * 1024) << "peak " << peak << " for " << bomb.text.size();
  }
}

TEST(ImportMemory, AKeptTranscriptIsAFractionOfItsText) {
  // Short messages, a continued one in every ten: the bodies stay in the
  // text.
  std::string text;
  for (int i = 0; i < 100'000; ++i) {
    text += fmt::format("01/02/2024, 10:{:02} - {}: message number {}\n", i % 60, i % 3 ? "Ann" : "Bob", i);
    if (i % 10 == 0) text += "and its second line\n";
  }
  std::size_t peak = 0;
  std::size_t messages = 0;
  {
    AllocMeter meter;
    auto transcript = read_whatsapp_transcript(text);
    ASSERT_TRUE(transcript.has_value());
    messages = transcript->messages.size();
    EXPECT_TRUE(transcript->joined.empty());
    peak = meter.peak();
  }
  EXPECT_EQ(messages, 100'000u);
  // 24 bytes a message of 48 here; kept per message as records of their
  // own they passed the text's size three times over.
  EXPECT_LE(peak, text.size() * 3 / 4) << "peak " << peak << " for " << text.size();
}

}  // namespace
}  // namespace tavik::archives
