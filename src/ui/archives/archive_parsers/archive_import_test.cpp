/*
 * Checks that importing and collecting senders use the parser that belongs to the source. One test
 * runs a small export of each source through both calls; the other gives a WhatsApp line to the
 * Telegram and WeChat parsers and expects their own error texts.
 */
#include "src/ui/archives/archive_parsers/archive_import.h"

#include <gtest/gtest.h>

#include "src/ui/archives/archive_parsers/testing/parser_fixtures.h"

namespace tavik::archives {
namespace {

TEST(ArchiveImport, EachSourceReadsItsOwnFormat) {
  struct Case {
    ArchiveSource source;
    std::string_view text;
    std::vector<std::string> titles;
    std::vector<std::string> senders;
  };
  const Case cases[] = {
      {ArchiveSource::WhatsApp,
       "12/03/2024, 14:07 - Bob: hi\n12/03/2024, 14:08 - Ann: yo",
       {"Name"},
       {"Ann", "Bob"}},
      {ArchiveSource::Telegram,
       R"({"chats":{"list":[{"name":"A","messages":[{"from":"Bob"}]},{"name":"B","messages":[{"from":"Ann"}]}]}})",
       {"A", "B"},
       {"Ann", "Bob"}},
      {ArchiveSource::WeChat, "[2024-03-12 14:07] Bob: hi", {"Name"}, {"Bob"}},
  };
  for (const Case& c : cases) {
    // Ann sends nothing in the WeChat row, so that row also shows that the chosen name is stored
    // as given, not checked against the senders.
    auto chats = import_archive(c.source, c.text, "Ann", "Name", testing::fixed_clock());
    // An assertion rather than an expectation: the loop below dereferences `chats`, which is
    // undefined when it holds an error.
    ASSERT_TRUE(chats.has_value()) << source_name(c.source);
    std::vector<std::string> titles;
    for (const ArchiveChat& chat : *chats) {
      titles.push_back(chat.title);
      EXPECT_EQ(chat.source, c.source);
      EXPECT_EQ(chat.current_user, "Ann");
      EXPECT_EQ(chat.imported_at, testing::kImportedAt);
      EXPECT_FALSE(chat.cloud_synced);
    }
    EXPECT_EQ(titles, c.titles) << source_name(c.source);
    EXPECT_EQ(collect_archive_senders(c.source, c.text), c.senders) << source_name(c.source);
  }
}

TEST(ArchiveImport, AnotherSourcesExportIsRefusedWithThatSourcesReason) {
  const std::string_view whatsapp = "12/03/2024, 14:07 - Bob: hi";
  auto as_telegram = import_archive(ArchiveSource::Telegram, whatsapp, "", "", testing::fixed_clock());
  ASSERT_FALSE(as_telegram.has_value());
  // Compares the start alone, so the detail after the colon may change freely.
  EXPECT_TRUE(as_telegram.error().starts_with("Couldn't read Telegram JSON: ")) << as_telegram.error();
  auto as_wechat = import_archive(ArchiveSource::WeChat, whatsapp, "", "", testing::fixed_clock());
  ASSERT_FALSE(as_wechat.has_value());
  EXPECT_TRUE(as_wechat.error().starts_with("Couldn't read this as a WeChat export.")) << as_wechat.error();
  // The sender list has no place for an error, so unreadable text shows up as no names.
  EXPECT_TRUE(collect_archive_senders(ArchiveSource::Telegram, whatsapp).empty());
}

}  // namespace
}  // namespace tavik::archives
