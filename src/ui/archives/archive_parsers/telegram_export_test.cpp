/*
 * Feeds short JSON texts to the importer and to the sender collection, and compares whole archive
 * messages or whole error texts with the expected ones. Message conversion and read failures are
 * tables of cases run by one loop each, so a new shape or error needs only a new row. The imports
 * run on testing::fixed_clock, which lets ids and import times be compared exactly.
 */
#include "src/ui/archives/archive_parsers/telegram_export.h"

#include <gtest/gtest.h>

#include "src/ui/archives/archive_parsers/testing/parser_fixtures.h"

namespace tavik::archives {
namespace {

using testing::message;

// Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns one. A failed import is printed and then gives an empty list, so callers should
// check the size before they index.
std::vector<ArchiveChat> imported(std::string_view json) {
  auto chats = import_telegram_export(json, "Me", testing::fixed_clock());
  EXPECT_TRUE(chats.has_value()) << (chats ? "" : chats.error());
  return chats.value_or(std::vector<ArchiveChat>{});
}

// The messages of a single-chat export holding `messages`.
std::vector<ArchiveMessage> messages_of(std::string_view messages) {
  // Wraps the given objects in one chat called G. Anything other than exactly one chat gives an
  // empty list, which the size check of the caller then catches.
  auto chats = imported(R"({"name":"G","messages":[)" + std::string(messages) + "]}");
  return chats.size() == 1 ? chats[0].messages : std::vector<ArchiveMessage>{};
}

// The three messages cover the three sources of a time: the Unix time, the date alone and neither.
// The second is dated 27 seconds after the first, so 1710252453 becomes 1710252480, and the third
// gets 0.
TEST(TelegramExport, ASingleChatExportGivesOneArchive) {
  auto chats = imported(R"({"name":"Grandma","type":"personal_chat","id":7,"messages":[
      {"id":1,"type":"message","date":"2024-03-12T14:07:33","date_unixtime":"1710252453","from":"Ann","text":"hi"},
      {"id":2,"type":"message","date":"2024-03-12T14:08:00","from":"Me","text":"yo","reply_to_message_id":1},
      {"id":3,"type":"message","from":"Ann","text":""}]})");
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].title, "Grandma");
  EXPECT_EQ(chats[0].id, "id:Grandma#1");
  EXPECT_EQ(chats[0].source, ArchiveSource::Telegram);
  EXPECT_EQ(chats[0].current_user, "Me");
  EXPECT_EQ(chats[0].imported_at, testing::kImportedAt);
  // After the body, the arguments of message are the system flag, the media label and the id
  // replied to.
  EXPECT_EQ(chats[0].messages, (std::vector<ArchiveMessage>{message(1, 1710252453, "Ann", "hi"),
                                                            message(2, 1710252480, "Me", "yo", false, {}, 1),
                                                            message(3, 0, "Ann", "")}));
}

// Five chats go in and three come out, since "Empty" and "NoMessages" hold nothing. The three that
// remain show each source of a title in turn: the name, the type and the default. The root message
// is ignored because "chats" is there.
TEST(TelegramExport, AWholeAccountExportGivesOneArchivePerChatWithMessages) {
  auto chats = imported(R"({"about":"x","chats":{"about":"y","list":[
      {"name":"A","messages":[{"id":1,"text":"a"}]},
      {"name":"Empty","messages":[]},
      {"type":"saved_messages","messages":[{"id":2,"text":"b"}]},
      {"messages":[{"id":3,"text":"c"}]},
      {"name":"NoMessages"}]},
      "messages":[{"id":9,"text":"ignored"}]})");
  ASSERT_EQ(chats.size(), 3u);
  EXPECT_EQ(chats[0].title, "A");
  EXPECT_EQ(chats[1].title, "saved_messages");
  EXPECT_EQ(chats[2].title, "Telegram chat");
  // The number is 3 although this chat is fourth in the list: the chat without messages before it
  // used up no id.
  EXPECT_EQ(chats[2].id, "id:Telegram chat#3");
  for (const ArchiveChat& chat : chats) EXPECT_EQ(chat.imported_at, testing::kImportedAt);
  EXPECT_EQ(chats[1].messages, (std::vector<ArchiveMessage>{message(2, 0, "Unknown", "b")}));
}

TEST(TelegramExport, ConvertsEachMessageShape) {
  // The json member is a single message object, which messages_of puts into a chat.
  struct MessageCase {
    std::string_view name;
    std::string_view json;
    ArchiveMessage expected;
  };
  const MessageCase cases[] = {
      {"text parts join directly",
       R"({"id":1,"from":"A","text":["Hello ",{"type":"bold","text":"world"},{"type":"link","text":"!","href":"h"}]})",
       message(1, 0, "A", "Hello world!")},
      {"a sticker drops the text",
       R"({"id":1,"from":"A","text":"x","sticker_emoji":"😀","file":"f","photo":"p"})",
       message(1, 0, "A", "😀 (sticker)")},
      {"a photo keeps the caption", R"({"id":1,"from":"A","text":"look","photo":"photos/1.jpg","file":"f"})",
       message(1, 0, "A", "look", false, "Photo")},
      {"voice message", R"({"id":1,"from":"A","file":"v.ogg","media_type":"voice_message"})",
       message(1, 0, "A", "", false, "Voice message")},
      {"video message", R"({"id":1,"from":"A","file":"v","media_type":"video_message"})",
       message(1, 0, "A", "", false, "Video message")},
      {"video file", R"({"id":1,"from":"A","file":"v","media_type":"video_file"})",
       message(1, 0, "A", "", false, "Video")},
      {"animation", R"({"id":1,"from":"A","file":"v","media_type":"animation"})",
       message(1, 0, "A", "", false, "Animation")},
      {"audio", R"({"id":1,"from":"A","file":"v","media_type":"audio_file"})",
       message(1, 0, "A", "", false, "Audio")},
      {"other media", R"({"id":1,"from":"A","file":"v","media_type":"sticker"})",
       message(1, 0, "A", "", false, "Attachment")},
      {"a file without a media type", R"({"id":1,"from":"A","file":"v"})",
       message(1, 0, "A", "", false, "Attachment")},
      {"a service message shows its action",
       R"({"id":4,"type":"service","text":"","action":"pin_message","from":"B"})",
       message(4, 0, "System", "pin_message", true)},
      {"a service message from an actor",
       R"({"id":4,"type":"service","actor":"Ann","action":"invite_members"})",
       message(4, 0, "Ann", "invite_members", true)},
      {"a service message with neither", R"({"id":4,"type":"service"})",
       message(4, 0, "System", "(service message)", true)},
      {"a service message with text keeps it", R"({"id":4,"type":"service","text":"t","action":"a"})",
       message(4, 0, "System", "t", true)},
      {"null means absent",
       R"({"id":null,"from":null,"text":null,"photo":null,"reply_to_message_id":null,"date_unixtime":null})",
       message(0, 0, "Unknown", "")},
      {"the Unix time wins over the date",
       R"({"id":1,"from":"A","date":"2001-01-01T00:00:00","date_unixtime":"1710252453"})",
       message(1, 1710252453, "A", "")},
      {"a signed Unix time", R"({"id":1,"from":"A","date_unixtime":"+1710252453"})",
       message(1, 1710252453, "A", "")},
      {"an unread Unix time falls back to the date",
       R"({"id":1,"from":"A","date":"2024-03-12T14:07:33","date_unixtime":"soon"})",
       message(1, 1710252453, "A", "")},
      {"a date that does not match gives 0", R"({"id":1,"from":"A","date":"2024-03-12 14:07:33"})",
       message(1, 0, "A", "")},
      {"unknown keys are skipped",
       R"({"id":1,"from":"A","from_id":"user1","edited":"x","text_entities":[{"type":"plain","text":"a"}],"x":{"y":[1,{"z":null}]},"text":"a"})",
       message(1, 0, "A", "a")},
      {"the largest id", R"({"id":4294967295,"from":"A","reply_to_message_id":0})",
       message(4294967295u, 0, "A", "", false, {}, 0)},
      {"escapes", R"({"id":1,"from":"\u0041\ud83d\ude00","text":"a\nb\"\\\/\t"})",
       message(1, 0, "A😀", "a\nb\"\\/\t")},
  };
  for (const MessageCase& c : cases) {
    auto messages = messages_of(c.json);
    // Stops the test before messages[0] is touched on an empty list. The comparison after it only
    // records a mismatch, so the remaining rows still run.
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0], c.expected) << c.name;
  }
}

TEST(TelegramExport, RefusesWhatDoesNotRead) {
  struct FailCase {
    std::string_view json;
    std::string_view error;
  };
  // The columns are part of what is tested. A value of the wrong kind, or one under a repeated
  // key, is reported where it starts: in {"messages":[{"text":["a",5]}]} the 5 is character 27. A
  // number that is read and then refused is reported just past its end: in
  // {"messages":[{"id":-1}]} the -1 fills columns 20 and 21, and the error says 22. A text part
  // without "text" is likewise noticed only after its closing brace.
  const FailCase cases[] = {
      {"", "Couldn't read Telegram JSON: EOF while parsing a value at line 1 column 1"},
      {"[]",
       "Couldn't read Telegram JSON: invalid type: sequence, expected struct TgRoot at line 1 column 1"},
      {R"({"name":"G","messages":[{"id":1,"text":5}]})",
       "Couldn't read Telegram JSON: data did not match any variant of untagged enum TgText at line 1 column "
       "40"},
      {R"({"messages":[{"text":{"text":"a"}}]})",
       "Couldn't read Telegram JSON: data did not match any variant of untagged enum TgText at line 1 column "
       "22"},
      {R"({"messages":[{"text":["a",5]}]})",
       "Couldn't read Telegram JSON: data did not match any variant of untagged enum TgTextPart at line 1 "
       "column 27"},
      {R"({"messages":[{"text":[{"type":"bold"}]}]})",
       "Couldn't read Telegram JSON: data did not match any variant of untagged enum TgTextPart at line 1 "
       "column 38"},
      {R"({"messages":[{"id":1,"id":2}]})",
       "Couldn't read Telegram JSON: duplicate field `id` at line 1 column 27"},
      {R"({"messages":[{"id":-1}]})",
       "Couldn't read Telegram JSON: invalid value: integer `-1`, expected u32 at line 1 column 22"},
      {R"({"messages":[{"id":4294967296}]})",
       "Couldn't read Telegram JSON: invalid value: integer `4294967296`, expected u32 at line 1 column 30"},
      {R"({"messages":[{"id":1.0}]})",
       "Couldn't read Telegram JSON: invalid type: floating point `1.0`, expected u32 at line 1 column 23"},
      {R"({"messages":[{"reply_to_message_id":1e3}]})",
       "Couldn't read Telegram JSON: invalid type: floating point `1e3`, expected u32 at line 1 column 40"},
      {R"({"messages":[{"date_unixtime":1710252453}]})",
       "Couldn't read Telegram JSON: invalid type: number, expected a string at line 1 column 31"},
      {R"({"name":"G","name":"H"})",
       "Couldn't read Telegram JSON: duplicate field `name` at line 1 column 20"},
      {R"({"chats":[]})",
       "Couldn't read Telegram JSON: invalid type: sequence, expected struct TgChats at line 1 column 10"},
      {"{\"messages\":[{\"id\":1}]}\n x",
       "Couldn't read Telegram JSON: trailing characters at line 2 column 2"},
      {R"({"messages":[{"id":1},]})", "Couldn't read Telegram JSON: expected value at line 1 column 23"},
      {"{\"name\":\"a\xff\"}",
       "Couldn't read Telegram JSON: invalid unicode in a string at line 1 column 10"},
  };
  for (const FailCase& c : cases) {
    auto chats = import_telegram_export(c.json, "", testing::fixed_clock());
    ASSERT_FALSE(chats.has_value()) << c.json;
    EXPECT_EQ(chats.error(), c.error) << c.json;
    // The sender collection walks the same reader and must come back empty for each of these,
    // including those that fail after a message was already read.
    EXPECT_TRUE(collect_telegram_senders(c.json).empty()) << c.json;
  }
}

// Each of these reads without an error and still yields no chat with messages, so the error must
// be the one about missing chats and not a read failure. The second has a root message, which does
// not count beside a "chats" object.
TEST(TelegramExport, FindsNoChatsWhereThereAreNone) {
  for (std::string_view json : {R"({})", R"({"chats":{},"messages":[{"id":1,"text":"a"}]})",
                                R"({"chats":{"list":[{"name":"A","messages":[]}]}})", R"({"messages":[]})",
                                R"({"chats":null,"messages":null})"}) {
    auto chats = import_telegram_export(json, "", testing::fixed_clock());
    ASSERT_FALSE(chats.has_value()) << json;
    // Spelled out in full, so a change to the constant in the header shows up here.
    EXPECT_EQ(
        chats.error(),
        "No chats found in the Telegram JSON. Make sure you uploaded `result.json` from Telegram Desktop's "
        "Export Telegram Data.");
  }
}

// A null "chats" lets the root messages through under the root's name. A "chats" object whose list
// is null is still present, so the root message beside it is not imported.
TEST(TelegramExport, NullChatsReadAsAbsent) {
  auto chats = imported(R"({"chats":null,"name":"Root","messages":[{"id":1,"text":"a"}]})");
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].title, "Root");
  auto listless = import_telegram_export(R"({"chats":{"list":null,"x":1},"type":"T","messages":[{"id":1}]})",
                                         "", testing::fixed_clock());
  ASSERT_FALSE(listless.has_value());
  EXPECT_EQ(listless.error(), kTelegramNoChats);
}

// The three bytes EF BB BF before the opening brace must be dropped, or the reader would meet them
// where a value should start.
TEST(TelegramExport, AByteOrderMarkIsNoPartOfTheJson) {
  EXPECT_EQ(imported("\xEF\xBB\xBF{\"messages\":[{\"id\":1}]}").size(), 1u);
}

TEST(TelegramExport, CollectsSendersOnlyFromTheImportedMessages) {
  // Ann comes before bob because the order is by bytes, where capitals precede small letters. The
  // empty and null names are left out, as is Zed, who is only the actor of a service message; bob
  // wrote twice and is listed once.
  EXPECT_EQ(
      collect_telegram_senders(R"({"messages":[{"from":"bob"},{"from":""},{"type":"service","actor":"Zed"},
      {"from":"Ann"},{"from":"bob"},{"from":null}]})"),
      (std::vector<std::string>{"Ann", "bob"}));
  // Here the root messages come first in the text, so Root has already been counted when "chats"
  // turns up and must still be left out. Chat1 writes in both chats and appears once.
  EXPECT_EQ(collect_telegram_senders(R"({"messages":[{"from":"Root"}],"chats":{"list":[
      {"messages":[{"from":"Chat1"}]},{"messages":[{"from":"Chat2"},{"from":"Chat1"}]}]}})"),
            (std::vector<std::string>{"Chat1", "Chat2"}));
  // An empty "chats" object is enough to rule out the root's senders, just as it rules out the
  // root's messages in an import.
  EXPECT_TRUE(collect_telegram_senders(R"({"messages":[{"from":"Root"}],"chats":{}})").empty());
}

}  // namespace
}  // namespace tavik::archives
