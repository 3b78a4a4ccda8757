/*
 * Checks the JSON forms by exact text, by round trip and by the errors that malformed input gives.
 * The record from every_field serves the round trip and the UTF-8 refusal; the other tests build
 * their input in place, as structs or raw JSON. Refusals are tables of a text and a part of its
 * expected error.
 */
#include "src/ui/archives/archive_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace tavik::archives {
namespace {

// Uses values at the edges: the largest u32 as an id, a negative timestamp, and a reply to id 0,
// which would be lost if zero were taken for absent. The title holds quotes and a non-ASCII
// character, so the header's escaping is covered too.
ArchiveChat every_field() {
  return ArchiveChat{.id = "family-chat-1234",
                     .source = ArchiveSource::Telegram,
                     .title = "Family \"Chat\" ✓",
                     .current_user = "Ann",
                     .imported_at = 1709647620,
                     .messages = {ArchiveMessage{.id = 1,
                                                 .timestamp = 1709647620,
                                                 .time_label = "05 Mar 2024 14:07",
                                                 .sender = "Ann",
                                                 .body = "hi\nthere",
                                                 .is_system = false,
                                                 .media_label = "Photo",
                                                 .reply_to_id = 0},
                                  ArchiveMessage{.id = 4294967295u,
                                                 .timestamp = -5,
                                                 .time_label = "",
                                                 .sender = "System",
                                                 .body = "",
                                                 .is_system = true,
                                                 .media_label = "",
                                                 .reply_to_id = std::nullopt}},
                     .cloud_synced = true};
}

// current_user and cloud_synced keep their defaults, so the expected text also shows that defaults
// are written out and not skipped.
TEST(ArchiveJson, WritesKeysInFieldOrderWithNullForAbsentOptionals) {
  ArchiveChat chat;
  chat.id = "a";
  chat.source = ArchiveSource::WeChat;
  chat.title = "t";
  chat.imported_at = 7;
  // The values go in by position, so reordering the members of ArchiveMessage changes what this
  // line sets.
  chat.messages.push_back(ArchiveMessage{2, 3, "l", "s", "b", false, std::nullopt, std::nullopt});
  EXPECT_EQ(archive_chat_to_json(chat).value(),
            R"({"id":"a","source":"WeChat","title":"t","current_user":"","imported_at":7,"messages":[)"
            R"({"id":2,"timestamp":3,"time_label":"l","sender":"s","body":"b","is_system":false,)"
            R"("media_label":null,"reply_to_id":null}],"cloud_synced":false})");
}

TEST(ArchiveJson, EveryFieldSurvivesARoundTrip) {
  const ArchiveChat chat = every_field();
  auto text = archive_chat_to_json(chat);
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(archive_chat_from_json(*text).value(), chat);

  // The lower-case source is plain text to the descriptor, which does not use the chat's source
  // names.
  const CloudArchiveMeta meta{"c-1", "telegram", "Family", 3, 4, 5000, 1700000000000, 1700000000001};
  EXPECT_EQ(
      cloud_archive_meta_to_json(meta),
      R"({"id":"c-1","source":"telegram","display_name":"Family","participant_count":3,)"
      R"("message_count":4,"byte_size":5000,"created_at_ms":1700000000000,"last_opened_at_ms":1700000000001})");
  EXPECT_EQ(cloud_archive_meta_from_json(cloud_archive_meta_to_json(meta)).value(), meta);
}

TEST(ArchiveJson, TextThatIsNotUtf8CannotBeWritten) {
  ArchiveChat chat = every_field();
  // The byte 0xff occurs in no UTF-8 text. It sits in a message, so the header is written first
  // and it is add that fails. The space after it matters: a hex digit there would become part of
  // the escape.
  chat.messages[0].body = "bad \xff byte";
  EXPECT_FALSE(archive_chat_to_json(chat));
}

TEST(ArchiveJson, TextsAreEscapedAsTheJsonLibraryWritesThem) {
  // Every ASCII byte, and characters of two, three and four bytes.
  std::string every;
  // Starts at 0, so the text holds a NUL byte; appending single characters keeps it, where a C
  // string would end at it.
  for (int c = 0; c < 0x80; ++c) every += static_cast<char>(c);
  for (const std::string& text : {every, std::string("caf\u00e9 \u20ac \U0001F98A"), std::string()}) {
    ArchiveChat chat;
    chat.title = text;
    ArchiveMessage m;
    m.body = text;
    m.sender = text;
    chat.messages.push_back(m);
    const std::string written = archive_chat_to_json(chat).value();
    // Parsing and dumping again yields the library's own spelling of each escape. The ordered type
    // is needed, since plain json would sort the keys and the texts would differ by order alone.
    EXPECT_EQ(nlohmann::ordered_json::parse(written).dump(), written);
    EXPECT_EQ(archive_chat_from_json(written).value().messages.at(0).body, text);
  }
}

TEST(ArchiveJson, OptionalKeysReadAsAbsentOrDefault) {
  // Left without its closing brace so that two messages can be made from it: one closed at once,
  // with the optional keys missing, and one that goes on with nulls and an unknown key.
  const std::string message =
      R"({"id":1,"timestamp":0,"time_label":"","sender":"A","body":"","is_system":false)";
  auto chat = archive_chat_from_json(R"({"id":"x","source":"WhatsApp","title":"t","current_user":"",)"
                                     R"("imported_at":0,"messages":[)" +
                                     message + "}," + message +
                                     R"(,"media_label":null,"reply_to_id":null,"extra":1}]})");
  ASSERT_TRUE(chat) << chat.error();
  EXPECT_FALSE(chat->cloud_synced);
  for (const auto& m : chat->messages) {
    EXPECT_EQ(m.media_label, std::nullopt);
    EXPECT_EQ(m.reply_to_id, std::nullopt);
  }
  // Leaves out last_opened_at_ms, the one descriptor key that may be missing.
  auto meta = cloud_archive_meta_from_json(
      R"({"id":"c","source":"wechat","display_name":"d","participant_count":1,"message_count":2,)"
      R"("byte_size":3,"created_at_ms":4})");
  ASSERT_TRUE(meta) << meta.error();
  EXPECT_EQ(meta->last_opened_at_ms, 0);
}

TEST(ArchiveJson, ArraysReadByPosition) {
  // The seven outer elements fill every chat key and the eight inner ones every message key: 9 is
  // the id, 1 the timestamp and the last 3 the reply id.
  auto chat =
      archive_chat_from_json(R"(["x","Telegram","t","me",5,[[9,1,"l","s","b",true,"Photo",3]],true])");
  ASSERT_TRUE(chat) << chat.error();
  EXPECT_EQ(chat->source, ArchiveSource::Telegram);
  EXPECT_TRUE(chat->cloud_synced);
  ASSERT_EQ(chat->messages.size(), 1u);
  EXPECT_EQ(chat->messages[0].media_label, "Photo");
  EXPECT_EQ(chat->messages[0].reply_to_id, 3u);

  // Seven elements are the fewest a descriptor accepts; the eighth, added further down, is
  // last_opened_at_ms.
  auto meta = cloud_archive_meta_from_json(R"(["c","whatsapp","d",1,2,3,4])");
  ASSERT_TRUE(meta) << meta.error();
  EXPECT_EQ(meta->created_at_ms, 4);
  EXPECT_EQ(cloud_archive_meta_from_json(R"(["c","whatsapp","d",1,2,3,4,5])").value().last_opened_at_ms, 5);
}

TEST(ArchiveJson, RefusalsNameTheirKeyOrShape) {
  // Holds every required message key except the id, so a case can put its own id in front and add
  // a faulty or repeated key behind.
  const std::string m = R"("timestamp":0,"time_label":"","sender":"A","body":"","is_system":false)";
  // Wraps the given messages in an otherwise valid header, so that a refusal can only come from
  // them.
  auto chat_with = [](const std::string& messages) {
    return R"({"id":"x","source":"WhatsApp","title":"t","current_user":"","imported_at":0,"messages":[)" +
           messages + "]}";
  };
  struct Case {
    std::string text;
    std::string error_part;
  };
  // 4294967296 is one above the largest u32, the smallest number refused for its size. Repeated
  // keys are refused while parsing, before any field is read, so those cases look for the quoted
  // key and not for a "field" prefix.
  const Case chats[] = {
      {R"({"id":"x","source":"WhatsApp","title":"t","imported_at":0,"messages":[]})",
       "missing field `current_user`"},
      {R"({"id":"x","id":"y","source":"WhatsApp","title":"t","current_user":"","imported_at":0,"messages":[]})",
       "\"id\""},
      {R"({"id":"x","source":"Signal","title":"t","current_user":"","imported_at":0,"messages":[]})",
       "field `source`"},
      {chat_with("{\"id\":-1," + m + "}"), "field `id`: invalid value: integer `-1`, expected u32"},
      {chat_with("{\"id\":4294967296," + m + "}"), "field `id`"},
      {chat_with("{\"id\":1," + m + ",\"reply_to_id\":4294967296}"), "field `reply_to_id`"},
      {chat_with("{\"id\":1," + m + ",\"sender\":\"B\"}"), "\"sender\""},
      {chat_with(R"({"id":1,"timestamp":0,"time_label":"","body":"","is_system":false})"),
       "missing field `sender`"},
      {R"(["x","WhatsApp","t","",0])", "invalid length 5, expected struct ArchiveChat with 7 elements"},
      {chat_with(R"([1,0,"","A","",false,null,null,9])"),
       "invalid length 9, expected struct ArchiveMessage with 8 elements"},
      {R"({"id":"x"} trailing)", ""},
  };
  for (const auto& c : chats) {
    auto parsed = archive_chat_from_json(c.text);
    // Has to be an ASSERT, because error() may be read only when there is no value.
    ASSERT_FALSE(parsed) << c.text;
    // Searches for a part because message errors arrive nested: the id of -1 is reported behind
    // "field `messages`: entry 0: ".
    EXPECT_NE(parsed.error().find(c.error_part), std::string::npos) << c.text << " -> " << parsed.error();
  }
  // The source "w" is no fault in these cases, as descriptors accept any string there. The array
  // of six is one short of the seven required, though its error names all eight.
  const Case metas[] = {
      {R"({"id":"c","source":"w","display_name":"d","participant_count":1,"message_count":2,"created_at_ms":4})",
       "missing field `byte_size`"},
      {R"({"id":"c","source":"w","display_name":"d","participant_count":4294967296,"message_count":2,)"
       R"("byte_size":3,"created_at_ms":4})",
       "field `participant_count`"},
      {R"({"id":"c","source":"w","display_name":"d","participant_count":1,"message_count":2,"byte_size":3,)"
       R"("created_at_ms":4,"created_at_ms":5})",
       "\"created_at_ms\""},
      {R"(["c","w","d",1,2,3])", "invalid length 6, expected struct CloudArchiveMeta with 8 elements"},
      {R"("c")", "expected struct CloudArchiveMeta"},
  };
  for (const auto& c : metas) {
    auto parsed = cloud_archive_meta_from_json(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.error().find(c.error_part), std::string::npos) << c.text << " -> " << parsed.error();
  }
}

}  // namespace
}  // namespace tavik::archives
