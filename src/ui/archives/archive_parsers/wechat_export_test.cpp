/*
 * Runs small transcripts through the whole WeChat import and checks messages, title, id, refusal
 * text and the list of senders. Each layout is imported twice, without a sink and with one,
 * against a single expected list, so the two paths cannot drift apart unnoticed. The fixed clock
 * makes ids and import times predictable.
 */
#include "src/ui/archives/archive_parsers/wechat_export.h"

#include <gtest/gtest.h>

#include "src/ui/archives/archive_parsers/testing/parser_fixtures.h"

namespace tavik::archives {
namespace {

using testing::message;

// message() derives the label from timestamp 0; the import writes its own label for an unread
// date, so that one is put in its place.
ArchiveMessage undated(std::uint32_t id, std::string sender, std::string body) {
  ArchiveMessage m = message(id, 0, std::move(sender), std::move(body));
  m.time_label = "Unknown date";
  return m;
}

struct ImportCase {
  std::string_view name;
  std::string_view text;
  std::vector<ArchiveMessage> messages;
};

TEST(WeChatExport, ImportsEachLineLayout) {
  // 1710252453 is 14:07:33 UTC on 12 March 2024, and without the 33 seconds it is 1710252420. The
  // full-width colon's bytes EF BC 9A hold no plain ":", so the split falls before "b"; its
  // literal is cut in two because "a" would otherwise be read as another hex digit of the escape.
  const ImportCase cases[] = {
      {"date with seconds", "[2024-03-12 14:07:33] Ann: hello\n", {message(1, 1710252453, "Ann", "hello")}},
      {"ISO date, no space after the colon",
       "[2024-03-12T14:07] Ann:hi",
       {message(1, 1710252420, "Ann", "hi")}},
      {"an unread date", "[yesterday] Bob: ok\n", {undated(1, "Bob", "ok")}},
      {"only a time of day",
       "[14:07] Bob: ok\n[14:08:00] Ann: hm\n",
       {undated(1, "Bob", "ok"), undated(2, "Ann", "hm")}},
      {"an empty sender", "[2024-03-12 14:07] : text\n", {message(1, 1710252420, "Unknown", "text")}},
      {"a line without a colon continues the message",
       "[2024-03-12 14:07] Ann: a\n[2024-03-12 14:07] no colon here\n",
       {message(1, 1710252420, "Ann", "a\n[2024-03-12 14:07] no colon here")}},
      {"white-space lines are skipped, others kept untouched",
       "junk before\n[2024-03-12 14:07] Ann: a\n  \t\n  b \r\n",
       {message(1, 1710252420, "Ann", "a\n  b ")}},
      {"a full-width colon is no split",
       "[2024-03-12 14:07] Ann\xEF\xBC\x9A"
       "a: b\n",
       {message(1, 1710252420,
                "Ann\xEF\xBC\x9A"
                "a",
                "b")}},
      {"white space around the parts",
       "  [ 2024-03-12 14:07 ]   Ann  :   hi  \n",
       {message(1, 1710252420, "Ann", "hi  ")}},
      {"a byte-order mark", "\xEF\xBB\xBF[2024-03-12 14:07] Ann: hi", {message(1, 1710252420, "Ann", "hi")}},
      {"an impossible date", "[2024-02-30 14:07] Ann: hi", {undated(1, "Ann", "hi")}},
  };
  for (const ImportCase& c : cases) {
    auto chat = import_wechat_export(c.text, "Ann", "Family", testing::fixed_clock());
    ASSERT_TRUE(chat.has_value()) << c.name;
    EXPECT_EQ(chat->messages, c.messages) << c.name;
    // The import streamed through a sink reads the same messages.
    std::vector<ArchiveMessage> streamed;
    // The view is good only during the call, so it is turned into a full message at once.
    const MessageSink sink = [&](const ArchiveMessageView& m) { streamed.push_back(m.to_message()); };
    ASSERT_TRUE(import_wechat_export(c.text, "Ann", "Family", testing::fixed_clock(), sink)) << c.name;
    EXPECT_EQ(streamed, c.messages) << c.name;
  }
}

TEST(WeChatExport, TitlesFromTheNameAndIdsFromTheFixedTitle) {
  struct TitleCase {
    std::string_view name;
    std::string_view title;
  };
  for (const TitleCase& c : {TitleCase{"Family", "Family"}, TitleCase{"   ", "WeChat chat"},
                             TitleCase{"", "WeChat chat"}, TitleCase{" Mum ", " Mum "}}) {
    // Each import gets a new clock, whose count starts again, so the id ends in #1 every time.
    auto chat = import_wechat_export("[2024-03-12 14:07] Ann: hi", "Bob", c.name, testing::fixed_clock());
    ASSERT_TRUE(chat.has_value());
    EXPECT_EQ(chat->title, c.title);
    EXPECT_EQ(chat->id, "id:WeChat chat#1");
    EXPECT_EQ(chat->source, ArchiveSource::WeChat);
    EXPECT_EQ(chat->current_user, "Bob");
    EXPECT_EQ(chat->imported_at, testing::kImportedAt);
  }
}

TEST(WeChatExport, RefusesATextWithoutMessageLines) {
  // No line here starts a message: "hello" and "plain: colon" lack the "[", and "[no close: x"
  // lacks the "]".
  for (std::string_view text : {"", "  \n\t\n", "hello\n[no close: x\nplain: colon"}) {
    auto chat = import_wechat_export(text, "", "x", testing::fixed_clock());
    ASSERT_FALSE(chat.has_value());
    EXPECT_EQ(
        chat.error(),
        "Couldn't read this as a WeChat export. Make sure each line starts with [YYYY-MM-DD HH:MM] sender: "
        "body.");
  }
}

TEST(WeChatExport, OffersTheNonEmptySendersInByteOrder) {
  // "[d]" is no date, which the list of senders never checks. "Ann" comes once, trimmed, and
  // before "bob" because "A" (65) is below "b" (98).
  EXPECT_EQ(collect_wechat_senders("[d] bob: a\n[d] : b\n[d]  Ann : c\nnot: a line\n[d] Ann: again\n"),
            (std::vector<std::string>{"Ann", "bob"}));
}

}  // namespace
}  // namespace tavik::archives
