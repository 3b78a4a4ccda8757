/*
 * Checks the preview rules from both ends: maps written to the store and read back by the loader,
 * and snapshots handed to the converter. Two builders give a sound entry and a sound snapshot, and
 * the hostile cases spoil one field each, so a failure points at one rule. The last two tests call
 * record_channel_revision directly for the newer-only rule and the channel limit. The fixture
 * starts a fresh account around each test, so that a stored map is not carried over.
 */
#include "src/ui/group_previews/group_preview_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"

namespace tavik::group_previews {
namespace {

class GroupPreviewState : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Only the entry's own channel and revision are set, not the revision list, so the loader test can
// see the list being filled from them.
GroupPreviewStateEntry message_entry() {
  GroupPreviewStateEntry e;
  e.set_body("hello");
  e.set_ts_ms(1'700'000'000'000);
  e.set_channel_id("c-1");
  e.set_message_id(42);
  e.set_authorization_epoch(3);
  e.set_author_id("tavikaccountid7");
  e.set_message_kind("text");
  e.set_channel_revision(9);
  return e;
}

// The channel id has a space on each side. It is not blank, so the converter must accept it and
// keep it as sent.
wire::GroupPreviewSnapshot message_snapshot() {
  wire::GroupPreviewSnapshot p;
  p.set_group_id("g");
  p.set_authorization_epoch(3);
  p.set_channel_id(" c-1 ");
  p.set_message_id(42);
  p.set_author_id("tavikaccountid7");
  p.set_body("hello");
  p.set_msg_kind("text");
  p.set_ts(1'700'000'000'000);
  p.set_channel_revision(9);
  return p;
}

TEST_F(GroupPreviewState, TheLoaderKeepsSoundEntriesAndDropsHostileOnes) {
  GroupPreviewStateMap stored;
  auto& entries = *stored.mutable_entries();
  entries["good"] = message_entry();
  // The entry itself is sound here, so only its blank key can be the reason for dropping it.
  entries["  "] = message_entry();
  entries["negative-epoch"] = message_entry();
  entries["negative-epoch"].set_authorization_epoch(-1);
  entries["negative-revision"] = message_entry();
  entries["negative-revision"].set_channel_revision(-1);
  entries["blank-channel"] = message_entry();
  entries["blank-channel"].set_channel_id(" \t");
  entries["no-id"] = message_entry();
  entries["no-id"].set_message_id(0);
  entries["no-time"] = message_entry();
  entries["no-time"].set_ts_ms(0);
  // This entry has neither channel nor message and must still load, since those checks apply only
  // to entries not marked empty.
  entries["empty"] = empty_preview(4);
  entries["empty"].set_sync_required(true);
  auto add = [](GroupPreviewStateEntry& e, std::string channel, std::int64_t revision) {
    auto* r = e.add_channel_revisions();
    r->set_channel_id(std::move(channel));
    r->set_revision(revision);
  };
  // Of these four rows one survives: c-2 is recorded at 5 and then raised to 8, while the blank
  // channel and the revision 0 are refused.
  add(entries["empty"], "c-2", 5);
  add(entries["empty"], "c-2", 8);
  add(entries["empty"], " ", 5);
  add(entries["empty"], "c-3", 0);
  app_client_store::set_value(kGroupPreviewStateKey, stored);

  const GroupPreviewStateMap loaded = load_group_preview_state();
  // Eight entries were stored; only "good" and "empty" may come back.
  ASSERT_EQ(loaded.entries().size(), 2U);
  const auto& good = loaded.entries().at("good");
  EXPECT_EQ(good.body(), "hello");
  ASSERT_EQ(good.channel_revisions_size(), 1) << "its own channel is recorded";
  EXPECT_EQ(good.channel_revisions(0).revision(), 9);
  const auto& empty = loaded.entries().at("empty");
  EXPECT_TRUE(empty.sync_required());
  EXPECT_EQ(empty.authorization_epoch(), 4);
  ASSERT_EQ(empty.channel_revisions_size(), 1);
  EXPECT_EQ(empty.channel_revisions(0).revision(), 8) << "the larger revision wins";
}

TEST_F(GroupPreviewState, AnUndecodableValueOrAnEntryOfTheEarlierLayoutLoadsNothing) {
  // Written as raw bytes, because a typed set_value encodes a real message and could not leave an
  // undecodable value behind.
  app_client_store::set_encoded_value(kGroupPreviewStateKey, std::string("\x0a\x7f\x0a", 3));
  EXPECT_TRUE(load_group_preview_state().entries().empty());
  // The earlier layout: revision (1), sync_required (2), channel revisions
  // (3), last body (4), sender (5), time (6) and id (7).
  auto bytes = [](std::initializer_list<int> list) {
    std::string out;
    // The values are listed as int and cast one by one, since 0x80 does not fit a char where char
    // is signed.
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
  };
  const std::string old_entry =
      bytes({0x08, 3,   0x10, 0, 0x1a, 5,    0x0a, 1,    'c',  0x10, 9,    0x22, 2,
             'h',  'i', 0x2a, 1, 'x',  0x30, 0x80, 0x80, 0x80, 0x80, 0x10, 0x38, 42});
  // Protobuf writes a length as a varint, and a single byte holds up to 127. Both strings are far
  // shorter, so one byte for each size is enough.
  const std::string map_entry = bytes({0x0a, 1, 'g', 0x12, static_cast<int>(old_entry.size())}) + old_entry;
  app_client_store::set_encoded_value(kGroupPreviewStateKey,
                                      bytes({0x0a, static_cast<int>(map_entry.size())}) + map_entry);
  EXPECT_TRUE(load_group_preview_state().entries().empty());
}

TEST_F(GroupPreviewState, TheConverterRefusesHostileSnapshots) {
  // The change is a plain function pointer, so the lambdas in the table must not capture anything.
  struct Case {
    const char* what;
    void (*change)(wire::GroupPreviewSnapshot&);
    bool kept;
  } cases[] = {
      {"sound", [](wire::GroupPreviewSnapshot&) {}, true},
      {"blank group", [](wire::GroupPreviewSnapshot& p) { p.set_group_id(" "); }, false},
      {"negative epoch", [](wire::GroupPreviewSnapshot& p) { p.set_authorization_epoch(-1); }, false},
      {"blank channel", [](wire::GroupPreviewSnapshot& p) { p.set_channel_id(" "); }, false},
      {"no revision", [](wire::GroupPreviewSnapshot& p) { p.set_channel_revision(0); }, false},
      {"no message", [](wire::GroupPreviewSnapshot& p) { p.set_message_id(0); }, false},
      {"no time", [](wire::GroupPreviewSnapshot& p) { p.set_ts(0); }, false},
      {"pending, not empty", [](wire::GroupPreviewSnapshot& p) { p.set_authorization_pending(true); }, false},
      {"empty", [](wire::GroupPreviewSnapshot& p) { p.set_empty(true); }, true},
  };
  for (const Case& c : cases) {
    // Each case starts from a new sound snapshot, so changes do not add up. The "empty" case still
    // carries its message fields: the flag alone makes it an empty preview, and it is kept.
    wire::GroupPreviewSnapshot p = message_snapshot();
    c.change(p);
    EXPECT_EQ(preview_entry_from_frame(p).has_value(), c.kept) << c.what;
  }

  // The table tells only kept from refused; from here on the fields of accepted entries are
  // checked.
  const auto entry = preview_entry_from_frame(message_snapshot());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->channel_id(), " c-1 ") << "kept untrimmed";
  EXPECT_EQ(entry->message_kind(), "text");
  EXPECT_FALSE(entry->sync_required());

  // Built from nothing but these four fields: a pending snapshot that is empty needs no channel,
  // message id or time.
  wire::GroupPreviewSnapshot pending;
  pending.set_group_id("g");
  pending.set_authorization_epoch(6);
  pending.set_authorization_pending(true);
  pending.set_empty(true);
  const auto placeholder = preview_entry_from_frame(pending);
  ASSERT_TRUE(placeholder);
  EXPECT_TRUE(placeholder->sync_required());
  EXPECT_TRUE(placeholder->empty());
  EXPECT_EQ(placeholder->authorization_epoch(), 6);
}

// The calls build on each other: 7 is stored, 5 and a second 7 are refused, and 8 then raises the
// same row, so a single row remains at the end. The blank channel and the revision 0 must not add
// rows of their own.
TEST_F(GroupPreviewState, ARevisionIsRecordedOnlyWhenNewer) {
  GroupPreviewStateEntry e;
  EXPECT_TRUE(record_channel_revision(e, "c", 7));
  EXPECT_FALSE(record_channel_revision(e, "c", 5));
  EXPECT_FALSE(record_channel_revision(e, "c", 7));
  EXPECT_FALSE(record_channel_revision(e, " ", 9));
  EXPECT_FALSE(record_channel_revision(e, "d", 0));
  EXPECT_TRUE(record_channel_revision(e, "c", 8));
  ASSERT_EQ(e.channel_revisions_size(), 1);
  EXPECT_EQ(e.channel_revisions(0).revision(), 8);
}

TEST_F(GroupPreviewState, PastTheLimitTheSmallestOtherChannelIsDropped) {
  GroupPreviewStateEntry e;
  e.set_channel_id("a-own");
  // "a-own" and "a-0000" sort first; the lowest revision plays no part.
  record_channel_revision(e, "a-own", 50);
  // Adds 1023 channels, b-1000 to b-2022, which with "a-own" makes exactly 1024, so nothing is
  // dropped yet. All suffixes have four digits, so byte order agrees with number order.
  for (std::size_t i = 0; i + 1 < kMaxChannelRevisions; ++i)
    record_channel_revision(e, "b-" + std::to_string(1000 + i), 100);
  // The 1025th channel forces one out. "a-own" is the smallest id but is the entry's own channel,
  // so b-1000 goes, and "z-low" stays despite having the lowest revision.
  record_channel_revision(e, "z-low", 1);
  ASSERT_EQ(static_cast<std::size_t>(e.channel_revisions_size()), kMaxChannelRevisions);
  auto holds = [&](const std::string& id) {
    return std::ranges::any_of(e.channel_revisions(), [&](const auto& r) { return r.channel_id() == id; });
  };
  EXPECT_TRUE(holds("a-own"));
  EXPECT_FALSE(holds("b-1000"));
  EXPECT_TRUE(holds("z-low"));

  // The channel just recorded is spared even when its id is the smallest.
  record_channel_revision(e, "a-0000", 3);
  EXPECT_TRUE(holds("a-0000"));
  EXPECT_TRUE(holds("a-own"));
  // With b-1000 already gone, b-1001 is the smallest id that may be dropped, as the two before it
  // are both spared.
  EXPECT_FALSE(holds("b-1001"));
}

}  // namespace
}  // namespace tavik::group_previews
