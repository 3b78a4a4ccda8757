/*
 * These tests drive the archive store through its public functions and compare what comes back
 * with what was put in, or with the raw bytes under the store's keys. Every store test runs in one
 * fixture, which clears the client store on both sides of the test and provides a temporary folder
 * for message bodies. Small builders make records with only a few fields set, so equality checks
 * cover the defaults too. The last two tests need no store: they run tables of inputs through the
 * date labels and the id maker, the latter under a virtual clock.
 */
#include "src/ui/archives/archive_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_id.h"
#include "src/ui/archives/archive_labels.h"
#include "src/ui/archives/proto/archive_records.pb.h"
#include "src/ui/archives/testing/body_folder.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::archives {
namespace {

class ArchiveStore : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
  std::size_t body_files() const { return bodies_.files(); }
  testing::TemporaryBodyFolder bodies_;
  // Has to stay below `bodies_`: members initialise in declaration order, and this one reads the
  // folder's path from it.
  const std::filesystem::path folder_ = bodies_.path();
};

ArchiveChat chat(std::string id, ArchiveSource source = ArchiveSource::WhatsApp) {
  ArchiveChat c;
  c.id = std::move(id);
  c.source = source;
  c.title = "T";
  c.imported_at = 10;
  return c;
}

// The source is always the WhatsApp word and the numbers keep their defaults, so two of these with
// the same name count as copies of one upload even under different ids. Tests that want separate
// archives must give them different names.
CloudArchiveMeta meta(std::string id, std::string name) {
  CloudArchiveMeta m;
  m.id = std::move(id);
  m.source = "whatsapp";
  m.display_name = std::move(name);
  return m;
}

// For the two optionals, `{}` means absent while "" or 0 means present but empty; the store must
// keep these apart.
ArchiveMessage message(std::uint32_t id, std::string sender, std::string body,
                       std::optional<std::string> media_label, std::optional<std::uint32_t> reply_to_id) {
  ArchiveMessage m;
  m.id = id;
  m.sender = std::move(sender);
  m.body = std::move(body);
  m.media_label = std::move(media_label);
  m.reply_to_id = reply_to_id;
  return m;
}

TEST_F(ArchiveStore, OptionalMessageFieldsKeepPresentButEmpty) {
  ArchiveChat c = chat("a", ArchiveSource::Telegram);
  c.current_user = "Ann";
  c.cloud_synced = true;
  // The first message has both optionals present but empty, the second has neither plus a zero id
  // and an empty body, and the third holds a byte that is not valid UTF-8 and must come back
  // unchanged.
  c.messages = {message(1, "Ann", "b", "", 0), message(0, "Bob", "", std::nullopt, std::nullopt),
                message(3, "", "not \xff utf-8", "Photo", 7)};
  c.messages[0].timestamp = 2;
  c.messages[0].time_label = "l";
  c.messages[0].is_system = true;
  save_archive_chats(ArchiveSource::Telegram, {c});
  EXPECT_EQ(load_archive_chats(ArchiveSource::Telegram), std::vector<ArchiveChat>{c});

  // Fields 7 and 8 of the first message are on the wire even though empty and 0.
  const auto entries = load_archive_entries(ArchiveSource::Telegram);
  ASSERT_EQ(entries.size(), 1u);
  store::ArchiveChatRecord body;
  // Parsed as the raw record instead of through the store's decoder, so field presence is checked
  // in the body bytes themselves.
  ASSERT_TRUE(body.ParseFromString(read_archive_body(folder_, entries[0]).value()));
  ASSERT_EQ(body.messages_size(), 3);
  EXPECT_TRUE(body.messages(0).has_media_label());
  EXPECT_TRUE(body.messages(0).has_reply_to_id());
}

TEST_F(ArchiveStore, TheListHoldsTitlesCountsAndDatesAndTheMessagesLiveInBodyFiles) {
  ArchiveChat big = chat("big");
  for (std::uint32_t i = 1; i <= 3; ++i) big.messages.push_back(message(i, "Ann", "secret words", {}, {}));
  save_archive_chats(ArchiveSource::WhatsApp, {big, chat("small")});
  const std::string list = *app_client_store::stored_bytes("app.chat.archives.whatsapp");
  EXPECT_EQ(list.find("secret words"), std::string::npos) << "the store holds no message";
  const auto entries = load_archive_entries(ArchiveSource::WhatsApp);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message_count, 3u);
  EXPECT_EQ(entries[0].imported_at, 10);
  EXPECT_FALSE(entries[0].body_file.empty());
  // Two files, because "small" gets a body file although it has no messages.
  EXPECT_EQ(body_files(), 2u);

  // An entry that leaves the list takes its body file with it.
  save_archive_entries(ArchiveSource::WhatsApp, {entries[1]});
  EXPECT_EQ(body_files(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / entries[0].body_file));
}

TEST_F(ArchiveStore, AListAnEarlierVersionStoredInlineStillReadsAndKeepsItsMessages) {
  ArchiveChat old = chat("old");
  old.messages = {message(1, "Ann", "kept inline", "Photo", {}), message(2, "Bob", "too", {}, 1)};
  // Written straight under the key, since save_archive_chats would move the messages into a body
  // file and the inline form would never be read.
  app_client_store::set_encoded_value("app.chat.archives.whatsapp", encode_archive_chats({old}));
  auto entries = load_archive_entries(ArchiveSource::WhatsApp);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].message_count, 2u);
  EXPECT_TRUE(entries[0].body_file.empty());
  // With no body file named, read_archive_body takes the bytes from the entry itself, so a caller
  // reads both forms the same way.
  EXPECT_EQ(decode_archive_body(read_archive_body(folder_, entries[0]).value()).value(), old.messages);

  // Written back (a sync pass does, at the end of its source), it stays as it was.
  entries[0].cloud_synced = true;
  save_archive_entries(ArchiveSource::WhatsApp, entries);
  old.cloud_synced = true;
  EXPECT_EQ(load_archive_chats(ArchiveSource::WhatsApp), std::vector<ArchiveChat>{old});
  // Saving the entries carries the inline messages along and does not move them into a file.
  EXPECT_EQ(body_files(), 0u);
}

TEST_F(ArchiveStore, TheSourceComesFromTheKey) {
  store::ArchiveChatsList list;
  auto& entry = *list.add_entries();
  entry.set_id("x");
  // Contradicts the key the list is stored under, so the check below can tell which of the two
  // decides.
  entry.set_source("WhatsApp");
  app_client_store::set_value("app.chat.archives.telegram", list);
  auto chats = load_archive_chats(ArchiveSource::Telegram);
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].source, ArchiveSource::Telegram);
}

TEST_F(ArchiveStore, MissingAndUndecodableListsReadEmptyAndEmptyListsAreStillWritten) {
  EXPECT_TRUE(load_archive_chats(ArchiveSource::WeChat).empty());
  app_client_store::set_encoded_value("app.chat.archives.wechat", std::string("\x0a\x05\x01", 3));
  EXPECT_TRUE(load_archive_chats(ArchiveSource::WeChat).empty());
  app_client_store::set_encoded_value("app.chat.archives_cloud_index.wechat", std::string("\xff", 1));
  EXPECT_TRUE(load_cloud_archive_index(ArchiveSource::WeChat).empty());

  // The keys still hold the undecodable bytes here, so these saves must overwrite them with an
  // empty value, not skip the write.
  save_archive_chats(ArchiveSource::WeChat, {});
  save_cloud_archive_index(ArchiveSource::WeChat, {});
  const std::string* list = app_client_store::stored_bytes("app.chat.archives.wechat");
  const std::string* index = app_client_store::stored_bytes("app.chat.archives_cloud_index.wechat");
  // A null pointer would mean a missing key, which a load cannot tell from an empty list; it also
  // guards the dereferences below.
  ASSERT_TRUE(list && index);
  EXPECT_TRUE(list->empty());
  EXPECT_TRUE(index->empty());
}

TEST_F(ArchiveStore, AnUpsertReplacesByIdAndMovesToTheEnd) {
  upsert_cloud_archive_index(ArchiveSource::WhatsApp, meta("a", "first"));
  upsert_cloud_archive_index(ArchiveSource::WhatsApp, meta("b", "second"));
  upsert_cloud_archive_index(ArchiveSource::WhatsApp, meta("a", "again"));
  EXPECT_EQ(load_cloud_archive_index(ArchiveSource::WhatsApp),
            (std::vector<CloudArchiveMeta>{meta("b", "second"), meta("a", "again")}));
  EXPECT_TRUE(load_cloud_archive_index(ArchiveSource::Telegram).empty());

  // The five numbers all differ, so a field mixed up on one side of the round trip shows in the
  // comparison.
  CloudArchiveMeta full{"c", "telegram", "d", 1, 2, 3, 4, 5};
  EXPECT_EQ(decode_cloud_archive_index(encode_cloud_archive_index({full})).value(), std::vector{full});
}

// The cloud list is merged off the main thread from the index's bytes as
// they were; what is stored is that merge, or, when the index was written
// meanwhile, the list merged into what it holds then.
TEST_F(ArchiveStore, AListMergedFromAnIndexKeepsWhatWasWrittenMeanwhile) {
  // c1 is already in the index and c2 comes twice under different names, so the repeat is dropped
  // for its id and not as a copy: a merge adds one entry here, and two when it starts from an
  // empty index.
  const std::vector<CloudArchiveMeta> listed{meta("c1", "Kept"), meta("c2", "Listed"), meta("c2", "Again")};
  save_cloud_archive_index(ArchiveSource::WhatsApp, {meta("c1", "Kept")});
  const auto names = [] {
    std::vector<std::string> out;
    for (const auto& m : load_cloud_archive_index(ArchiveSource::WhatsApp)) out.push_back(m.display_name);
    return out;
  };

  std::string before = stored_cloud_index_bytes(ArchiveSource::WhatsApp);
  auto merged = index_bytes_with_unknown_cloud_archives(before, listed, ArchiveSource::WhatsApp);
  ASSERT_TRUE(merged);
  EXPECT_FALSE(index_bytes_with_unknown_cloud_archives(*merged, listed, ArchiveSource::WhatsApp))
      << "nothing left to add";
  // The descriptors carry the WhatsApp word, so a merge for Telegram finds nothing to add.
  EXPECT_FALSE(index_bytes_with_unknown_cloud_archives(before, listed, ArchiveSource::Telegram));
  store_merged_cloud_index(ArchiveSource::WhatsApp, before, *merged, listed);
  EXPECT_EQ(names(), (std::vector<std::string>{"Kept", "Listed"}));

  // An upload's descriptor lands while the merge runs.
  save_cloud_archive_index(ArchiveSource::WhatsApp, {meta("c1", "Kept")});
  before = stored_cloud_index_bytes(ArchiveSource::WhatsApp);
  merged = index_bytes_with_unknown_cloud_archives(before, listed, ArchiveSource::WhatsApp);
  upsert_cloud_archive_index(ArchiveSource::WhatsApp, meta("up", "Uploaded"));
  store_merged_cloud_index(ArchiveSource::WhatsApp, before, *merged, listed);
  // `merged` holds only Kept and Listed, so storing it as it was would lose Uploaded. The stored
  // bytes no longer equal `before`, so the list is merged into the current index and Listed lands
  // after Uploaded.
  EXPECT_EQ(names(), (std::vector<std::string>{"Kept", "Uploaded", "Listed"}));

  // Bytes that do not decode read as an empty index, as a load reads them.
  EXPECT_EQ(decode_cloud_archive_index(
                index_bytes_with_unknown_cloud_archives("\xff\xff", listed, ArchiveSource::WhatsApp).value())
                .value()
                .size(),
            2u);
}

TEST_F(ArchiveStore, ASourceHasArchivesInItsListOrOnlyInItsIndex) {
  EXPECT_FALSE(has_archives(ArchiveSource::WhatsApp));
  upsert_cloud_archive_index(ArchiveSource::WhatsApp, meta("a", "only in the cloud"));
  EXPECT_TRUE(has_archives(ArchiveSource::WhatsApp));
  // The opposite case to the one above: Telegram has a list and no index, WhatsApp an index and no
  // list.
  save_archive_chats(ArchiveSource::Telegram, {chat("t", ArchiveSource::Telegram)});
  EXPECT_TRUE(has_archives(ArchiveSource::Telegram));
  EXPECT_FALSE(has_archives(ArchiveSource::WeChat));
}

TEST(ArchiveLabels, UtcWithEnglishNamesAndNothingForZero) {
  struct Case {
    std::int64_t seconds;
    const char* time;
    const char* day;
  };
  // Zero means no time, yet a negative value is a real date before 1970. Seconds are cut, not
  // rounded: 86399 is 23:59:59 and reads 23:59. The time label pads the day to two digits, the day
  // label does not. The extremes of the type give empty labels.
  const Case cases[] = {
      {0, "", ""},
      {86399, "01 Jan 1970 23:59", "Thursday 1 January 1970"},
      {1709647620, "05 Mar 2024 14:07", "Tuesday 5 March 2024"},
      {-86400, "31 Dec 1969 00:00", "Wednesday 31 December 1969"},
      {std::numeric_limits<std::int64_t>::max(), "", ""},
      {std::numeric_limits<std::int64_t>::min(), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(archive_time_label(c.seconds), c.time) << c.seconds;
    EXPECT_EQ(archive_day_label(c.seconds), c.day) << c.seconds;
  }
}

TEST(ArchiveId, SlugOfTheTitleAndTheMillisecondsUniqueWithinTheRun) {
  veltra::testing::VirtualClock clock(1234);
  struct Case {
    const char* title;
    const char* id;
  };
  // Outer spaces are trimmed and each inner whitespace character becomes its own hyphen, so two
  // spaces give two; no-break and ideographic spaces count as well. Other characters outside the
  // slug are dropped, as the é is, and a title that leaves nothing but hyphens or nothing at all
  // falls back to "archive".
  const Case cases[] = {
      {"Family Chat!", "family-chat-1234"},
      {"  Grand  Ma ", "grand--ma-1234"},
      {"Café", "caf-1234"},
      {"😀🎉", "archive-1234"},
      {"a\tb\u00a0c\u3000d\ne", "a-b-c-d-e-1234"},
      {"---", "archive-1234"},
      {"", "archive-1234"},
  };
  for (const auto& c : cases) {
    LAST_ARCHIVE_ID_MS.signal().set(0);  // each as the first id of the run
    EXPECT_EQ(make_archive_id(c.title), c.id) << c.title;
  }

  // The last number used outlives a call, so it is cleared to make 1234 free again. The second id
  // then takes 1235 because the clock has not moved; after the advance the clock's 1244 is already
  // past that and is used as it is.
  LAST_ARCHIVE_ID_MS.signal().set(0);
  EXPECT_EQ(make_archive_id("Family Chat!"), "family-chat-1234");
  EXPECT_EQ(make_archive_id("Family Chat!"), "family-chat-1235") << "made in the same millisecond";
  clock.advance(10);
  EXPECT_EQ(make_archive_id("x"), "x-1244");
  EXPECT_EQ(archive_chat_id("family-chat-1244"), "archive-chat:family-chat-1244");
  // Leaves no used number behind for other tests in the same process.
  LAST_ARCHIVE_ID_MS.signal().set(0);
}

}  // namespace
}  // namespace tavik::archives
