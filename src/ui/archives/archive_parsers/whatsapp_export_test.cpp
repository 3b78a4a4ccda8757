/*
 * Feeds small export texts to the WhatsApp reader and compares what comes back with messages, Unix
 * times and senders written out by hand. The first test sends its texts down both roads, the
 * returned chat and the sink, and wants the same messages from each. The other tests look at the
 * parts beneath: the header split, the date tables, the compact transcript and the list of
 * senders. Expected times are in UTC, and fixed_clock makes the import time a known value.
 */
#include "src/ui/archives/archive_parsers/whatsapp_export.h"

#include <gtest/gtest.h>

#include "src/ui/archives/archive_parsers/testing/parser_fixtures.h"

namespace tavik::archives {
namespace {

using testing::message;

// The UTF-8 bytes of the left-to-right mark, U+200E, as a literal of their own. Written in one
// literal with the text after it, the last hex escape would run on into the A of "Ann" or the C of
// "Carl"; between joined literals it ends first.
#define LRM "\xE2\x80\x8E"

// One export text with the complete list of messages it must give; `name` is printed when the case
// fails.
struct ImportCase {
  std::string_view name;
  std::string_view text;
  std::vector<ArchiveMessage> messages;
};

// One date order holds for the whole text, whichever line settles it. Alone, 01/02/2024, 10:00 is
// 1 February (1706781600); with 3/25/2024 on a later line it becomes 2 January (1704189600), since
// 25 can be no month.
TEST(WhatsAppExport, ImportsEachLayoutAndMarker) {
  // Ids count from 1 in line order, and time 0 stands for a date that could not be read.
  // 1710252420 is 12 March 2024, 14:07 UTC; the cases with 33 seconds give 1710252453. A line
  // holding " - " is a header even when its date is none, so "milk - two bottles" gives a system
  // message at time 0.
  const ImportCase cases[] = {
      {"the second date decides day-first",
       "12/03/2024, 14:07 - Ann: hi\n13/03/2024, 09:00 - Bob: yo\n",
       {message(1, 1710252420, "Ann", "hi"), message(2, 1710320400, "Bob", "yo")}},
      {"a month-first first date with a two-digit year",
       "3/25/24, 9:41 PM - Ann: hi\n",
       {message(1, 1711402860, "Ann", "hi")}},
      {"dates that read both ways are day-first",
       "01/02/2024, 10:00 - Ann: hi\n",
       {message(1, 1706781600, "Ann", "hi")}},
      {"a later line decides month-first for the ones before",
       "01/02/2024, 10:00 - Ann: a\n3/25/2024, 9:41 PM - Bob: b\n",
       {message(1, 1704189600, "Ann", "a"), message(2, 1711402860, "Bob", "b")}},
      {"iPhone brackets with seconds",
       "[12/03/2024, 14:07:33] Ann: hi\n",
       {message(1, 1710252453, "Ann", "hi")}},
      {"iPhone: leading marks before the bracket and in the date",
       LRM "[12/03/2024, 14:07:33" LRM "] Ann: hi\n",
       {message(1, 1710252453, "Ann", "hi")}},
      {"two-digit year with seconds",
       "[12/03/24, 14:07:33] Ann: hi\n",
       {message(1, 1710252453, "Ann", "hi")}},
      {"a line without \": \" is a system line",
       "12/03/2024, 14:07 - Messages and calls are end-to-end encrypted.\n",
       {message(1, 1710252420, "System", "Messages and calls are end-to-end encrypted.", true)}},
      {"three lines make one body; empty lines are lost",
       "12/03/2024, 14:07 - Ann: one\ntwo\n\r\n\nthree\n",
       {message(1, 1710252420, "Ann", "one\ntwo\nthree")}},
      {"a continuation holding \" - \" starts an undated message",
       "12/03/2024, 14:07 - Ann: list:\nmilk - two bottles\n",
       {message(1, 1710252420, "Ann", "list:"), message(2, 0, "System", "two bottles", true)}},
      {"a continuation keeps its own text untouched",
       "12/03/2024, 14:07 - Ann: a\n  " LRM "b: c \r\r\n",
       {message(1, 1710252420, "Ann", "a\n  " LRM "b: c ")}},
      {"file attached",
       "12/03/2024, 14:07 - Ann: IMG-1.jpg (file attached)\n",
       {message(1, 1710252420, "Ann", "IMG-1.jpg (file attached)", false, "File attached")}},
      {"media omitted",
       "12/03/2024, 14:07 - Ann: <Media omitted>\n",
       {message(1, 1710252420, "Ann", "<Media omitted>", false, "Media omitted")}},
      {"attached: the body loses its leading mark",
       "[12/03/2024, 14:07:33] Ann: " LRM "<attached: 00000012-PHOTO.jpg>\n",
       {message(1, 1710252453, "Ann", "<attached: 00000012-PHOTO.jpg>", false, "Attached")}},
      {"the first marker that matches wins",
       "12/03/2024, 14:07 - Ann: <Media omitted> x (file attached)\n",
       {message(1, 1710252420, "Ann", "<Media omitted> x (file attached)", false, "Media omitted")}},
      {"lines before the first header are dropped",
       "preamble\nmore\n12/03/2024, 14:07 - Ann: hi\n",
       {message(1, 1710252420, "Ann", "hi")}},
      {"a sender with a leading mark keeps it in the message",
       "12/03/2024, 14:07 - " LRM "Ann: hi\n",
       {message(1, 1710252420, LRM "Ann", "hi")}},
      {"the sender is trimmed, the text is not",
       "12/03/2024, 14:07 -  Ann :  hi \n",
       {message(1, 1710252420, "Ann", " hi ")}},
      {"CRLF line ends",
       "12/03/2024, 14:07 - Ann: hi\r\n12/03/2024, 14:08 - Bob: yo\r\n",
       {message(1, 1710252420, "Ann", "hi"), message(2, 1710252480, "Bob", "yo")}},
      {"a byte-order mark does not hide the first header",
       "\xEF\xBB\xBF[12/03/2024, 14:07:33] Ann: hi\n",
       {message(1, 1710252453, "Ann", "hi")}},
      {"an unreadable date keeps the message with no time",
       "someday - Ann: hi\n",
       {message(1, 0, "Ann", "hi")}},
  };
  for (const ImportCase& c : cases) {
    auto chat = import_whatsapp_export(c.text, "Ann", "Grandma", testing::fixed_clock());
    // ASSERT leaves the whole test at the first text refused, because the next line reads the
    // chat.
    ASSERT_TRUE(chat.has_value()) << c.name;
    EXPECT_EQ(chat->messages, c.messages) << c.name;
    // The import streamed through a sink reads the same messages.
    std::vector<ArchiveMessage> streamed;
    // The view is valid only during the call, so the sink copies each message to compare it
    // afterwards.
    const MessageSink sink = [&](const ArchiveMessageView& m) { streamed.push_back(m.to_message()); };
    ASSERT_TRUE(import_whatsapp_export(c.text, "Ann", "Grandma", testing::fixed_clock(), sink)) << c.name;
    EXPECT_EQ(streamed, c.messages) << c.name;
  }
}

// The second line's date reads in both orders, so the date under test alone can settle the order:
// 12/13/2024 makes its text month-first, as 13 is no month.
TEST(WhatsAppExport, EveryDateReadsAsTheTableReadsIt) {
  // Plain dates take a shorter road than the table; both must agree, the
  // impossible and the out-of-range included.
  for (std::string_view date :
       {"12/03/2024, 14:07", "1/3/2024,14:07", "12/03/2024,   9:05", "31/02/2024, 10:00", "29/02/2024, 23:59",
        "29/02/2023, 10:00", "12/13/2024, 10:00", "12/03/2024, 24:00", "12/03/2024, 10:60",
        "0/03/2024, 10:00", "123/03/2024, 10:00", "12/03/20245, 10:00", "12/03/2024, 14:07:33",
        "12/03/2024, 2:07 PM", "12/03/2024,\t14:07"}) {
    const std::string text = std::string(date) + " - Ann: hi\n12/03/2024, 14:08 - Bob: x\n";
    auto transcript = read_whatsapp_transcript(text);
    ASSERT_TRUE(transcript.has_value()) << date;
    // value_or(0) matches the reader, which keeps a message with an unreadable date at time 0.
    EXPECT_EQ(transcript->messages[0].timestamp,
              parse_whatsapp_date(date, choose_whatsapp_date_order(text)).value_or(0))
        << date;
  }
}

// A body that is one unbroken stretch of the export is a view of it. One that must leave out
// bytes, such as the "\r" in Bob's, has to be put together separately and carries kJoinedBody.
TEST(WhatsAppExport, TheTranscriptPointsIntoTheTextUnlessABodyIsJoined) {
  const std::string_view text =
      "12/03/2024, 14:07 - Ann: one\ntwo\n"  // one stretch of the text
      "12/03/2024, 14:08 - Bob: a\r\nb\n"    // its "\r" is not in the body
      "12/03/2024, 14:09 - Ann: x\n";
  auto transcript = read_whatsapp_transcript(text);
  ASSERT_TRUE(transcript.has_value());
  ASSERT_EQ(transcript->messages.size(), 3u);
  const auto& first = transcript->messages[0];
  EXPECT_EQ(first.flags & TranscriptMessage::kJoinedBody, 0);
  // Compares addresses, not characters: a copied body would pass the next check but fail this one.
  EXPECT_EQ(transcript->body(first).data(), text.data() + text.find("one"));
  EXPECT_EQ(transcript->body(first), "one\ntwo");
  EXPECT_NE(transcript->messages[1].flags & TranscriptMessage::kJoinedBody, 0);
  EXPECT_EQ(transcript->body(transcript->messages[1]), "a\nb");
  // Three messages but two senders: a name is held once, and both of Ann's messages refer to the
  // same entry.
  EXPECT_EQ(transcript->senders, (std::vector<std::string_view>{"Ann", "Bob"}));
  EXPECT_EQ(transcript->messages[2].sender, first.sender);
}

TEST(WhatsAppExport, TheChatCarriesTheNameSenderAndClock) {
  // The name has a space at each end to show that the title is not trimmed.
  auto chat =
      import_whatsapp_export("12/03/2024, 14:07 - Ann: hi\n", "Ann", " Grand Ma ", testing::fixed_clock());
  ASSERT_TRUE(chat.has_value());
  EXPECT_EQ(chat->id, "id: Grand Ma #1");
  EXPECT_EQ(chat->source, ArchiveSource::WhatsApp);
  EXPECT_EQ(chat->title, " Grand Ma ");
  EXPECT_EQ(chat->current_user, "Ann");
  EXPECT_EQ(chat->imported_at, testing::kImportedAt);
  EXPECT_FALSE(chat->cloud_synced);
  EXPECT_EQ(chat->messages[0].time_label, "12 Mar 2024 14:07");
  EXPECT_EQ(chat->messages[0].reply_to_id, std::nullopt);
}

// The error is spelled out instead of taken from kWhatsAppNoMessages, so a change to the
// constant's wording fails here. A lone byte-order mark counts as a text without messages.
TEST(WhatsAppExport, RefusesATextWithoutMessages) {
  for (std::string_view text : {"", "\n\r\n", "no header here\nnor here", "\xEF\xBB\xBF"}) {
    auto chat = import_whatsapp_export(text, "", "x", testing::fixed_clock());
    ASSERT_FALSE(chat.has_value()) << text;
    EXPECT_EQ(
        chat.error(),
        "No parseable messages found. Make sure you uploaded the `_chat.txt` from WhatsApp's Export Chat "
        "output.");
  }
}

TEST(WhatsAppExport, SplitsHeaders) {
  struct SplitCase {
    std::string_view line;
    std::optional<std::pair<std::string_view, std::string_view>> split;
  };
  // Without brackets the first " - " splits the line, so a later one stays in the rest. An opening
  // bracket that never closes falls back to that split and stays in the date.
  const SplitCase cases[] = {
      {"[12/03/2024, 14:07:33]   Ann: hi", {{"12/03/2024, 14:07:33", "Ann: hi"}}},
      {LRM LRM "[ d ] x", {{" d ", "x"}}},
      {"[no close - Ann: hi", {{"[no close", "Ann: hi"}}},
      {"12/03/2024, 14:07 -  Ann: hi - there", {{"12/03/2024, 14:07", " Ann: hi - there"}}},
      {" - x", {{"", "x"}}},
      {"a-b -c", std::nullopt},
      {"plain text", std::nullopt},
  };
  for (const SplitCase& c : cases) {
    auto split = split_whatsapp_header(c.line);
    ASSERT_EQ(split.has_value(), c.split.has_value()) << c.line;
    // Both sides are none here, and the checks below would dereference them.
    if (!split) continue;
    EXPECT_EQ(split->date, c.split->first) << c.line;
    EXPECT_EQ(split->rest, c.split->second) << c.line;
  }
}

// Byte order puts capitals first, so Zoe comes before bob. Ann is listed once for her two lines.
// Left out are the line without ": ", the empty name, Carl for the mark before his name, and the
// line that has ": " but no " - ".
TEST(WhatsAppExport, OffersTheNamedSendersInByteOrder) {
  const std::string_view text =
      "12/03/2024, 14:07 - Messages are end-to-end encrypted.\n"
      "12/03/2024, 14:07 - bob: hi\n"
      "12/03/2024, 14:08 -  Ann : yo\n"
      "12/03/2024, 14:09 - " LRM
      "Carl: hey\n"
      "12/03/2024, 14:10 - : nobody\n"
      "continued: not a header\n"
      "[12/03/2024, 14:11:00] Ann: again\n"
      "12/03/2024, 14:12 - Zoe: x\n";
  EXPECT_EQ(collect_whatsapp_senders(text), (std::vector<std::string>{"Ann", "Zoe", "bob"}));
  EXPECT_TRUE(collect_whatsapp_senders("").empty());
}

}  // namespace
}  // namespace tavik::archives
