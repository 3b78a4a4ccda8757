/*
 * Checks the self-notes list in memory against its stored copy. Tests fill a SelfNoteRecordsList,
 * hand it over by setting SELF_NOTES or by calling save_self_notes, then compare what the signal
 * holds with what stored() reads. The two may differ on purpose: memory keeps the full list, while
 * the stored copy is cut to kStoredSelfNotesCap encoded bytes. Resetting the global signals stands
 * for a restart, after which memory holds just what the store kept.
 */
#include "src/ui/state/self_notes_sync/self_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/self_notes_sync/self_notes_log.h"
#include "veltra/testing/log_capture.h"

namespace tavik::self_notes {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::LogCapture;

class SelfNotes : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Without a nonce the field stays unset instead of holding an empty string, which is the state
  // the nonce lookup test needs.
  static store::SelfNoteRecord note(std::uint32_t id, std::string text, std::optional<std::string> nonce) {
    store::SelfNoteRecord record;
    record.set_id(id);
    record.set_text(std::move(text));
    record.set_origin("self");
    if (nonce) record.set_client_nonce(*nonce);
    return record;
  }
  // A missing key and a stored empty list both come back as an empty list, so a test that must
  // tell them apart reads the key itself.
  static store::SelfNoteRecordsList stored() {
    return app_client_store::get_value<store::SelfNoteRecordsList>(kSelfNotesKey)
        .value_or(store::SelfNoteRecordsList());
  }
};

TEST_F(SelfNotes, ARecordIsFoundAndChangedByItsNonceAlone) {
  store::SelfNoteRecordsList list;
  *list.add_entries() = note(1, "no nonce", std::nullopt);
  *list.add_entries() = note(2, "[pending-media:a|image/png|cat.png|4|]", "n2");
  SELF_NOTES.set(list);

  EXPECT_EQ(self_note_text_for("n2"), "[pending-media:a|image/png|cat.png|4|]");
  EXPECT_EQ(self_note_text_for(""), std::nullopt) << "a record without a nonce matches nothing";
  EXPECT_EQ(self_note_text_for("N2"), std::nullopt);

  update_self_note_text("n2", "[file:https://media.test/x|image/png|cat.png|4]");
  set_self_note_server_id("n2", 77);
  // No record carries this nonce, so both calls must change nothing and add no record; the size
  // and the first entry are checked below.
  set_self_note_server_id("missing", 78);
  update_self_note_text("missing", "nothing");
  for (const store::SelfNoteRecordsList& list : {SELF_NOTES.peek(), stored()}) {
    ASSERT_EQ(list.entries_size(), 2);
    EXPECT_EQ(list.entries(1).text(), "[file:https://media.test/x|image/png|cat.png|4]");
    EXPECT_EQ(list.entries(1).server_message_id(), 77);
    EXPECT_EQ(list.entries(0).text(), "no nonce");
    EXPECT_FALSE(list.entries(0).has_server_message_id());
  }
  veltra::reset_all_global_signals();  // read back from the store
  EXPECT_EQ(self_note_text_for("n2"), "[file:https://media.test/x|image/png|cat.png|4]");
}

TEST_F(SelfNotes, TheStoredCopyDropsTheFewestOldestRecordsToFit) {
  // Ten notes of 2.5 MiB in all: the stored copy loses its oldest notes only.
  const std::string quarter(262'144, 'x');
  store::SelfNoteRecordsList list;
  for (std::uint32_t id = 1; id <= 10; ++id)
    *list.add_entries() = note(id, quarter, "n" + std::to_string(id));
  SELF_NOTES.set(list);
  EXPECT_EQ(SELF_NOTES.peek().entries_size(), 10) << "the list in memory keeps everything";
  const store::SelfNoteRecordsList kept = stored();
  // Seven texts take 7 x 262,144 = 1,835,008 bytes and fit; an eighth would bring the texts alone
  // to 2,097,152, which no longer fits. Ids 1 to 3 go and 4 to 10 stay.
  ASSERT_EQ(kept.entries_size(), 7);
  EXPECT_EQ(kept.entries(0).id(), 4u);
  EXPECT_EQ(kept.entries(6).id(), 10u);
  EXPECT_EQ(kept.entries(6).text(), quarter);
  EXPECT_LE(kept.ByteSizeLong(), kStoredSelfNotesCap);
  veltra::reset_all_global_signals();
  EXPECT_EQ(SELF_NOTES.peek().entries_size(), 7) << "the next start reads the stored copy";

  // The text alone is as long as the cap, so the id, nonce and field headers push the record over
  // it.
  store::SelfNoteRecordsList too_big;
  *too_big.add_entries() = note(1, std::string(kStoredSelfNotesCap, 'y'), "n1");
  save_self_notes(too_big);
  // The key is still written, with an empty list that replaces the seven records saved above.
  EXPECT_TRUE(app_client_store::get_value<store::SelfNoteRecordsList>(kSelfNotesKey).has_value());
  EXPECT_EQ(stored().entries_size(), 0);
}

TEST_F(SelfNotes, ANoteTooLargeToStoreAloneCostsTheOthersNothing) {
  LogCapture log(self_notes_log());
  store::SelfNoteRecordsList list;
  for (std::uint32_t id = 1; id <= 3; ++id)
    *list.add_entries() = note(id, "small " + std::to_string(id), "n");
  *list.add_entries() = note(4, std::string(2'202'010, 'z'), "n4");  // 2.1 MiB, the newest
  *list.add_entries() = note(5, "after", "n5");
  save_self_notes(list);
  const store::SelfNoteRecordsList kept = stored();
  // Dropping from the oldest end until the rest fits would lose notes 1 to 3 as well; leaving out
  // note 4 alone keeps 1, 2, 3 and 5 in their order.
  ASSERT_EQ(kept.entries_size(), 4);
  EXPECT_EQ(kept.entries(2).id(), 3u);
  EXPECT_EQ(kept.entries(3).id(), 5u);
  EXPECT_EQ(log.count_containing("self-note 4 ("), 1u);
}

TEST_F(SelfNotes, TheCapHoldsToTheByte) {
  // Two notes whose list encodes to exactly the cap are stored whole; one
  // byte more costs the older note.
  store::SelfNoteRecordsList list;
  *list.add_entries() = note(1, std::string(1'000'000, 'a'), "n1");
  *list.add_entries() = note(2, std::string(1'000'000, 'b'), "n2");
  // Both texts need a three-byte length, as does any other up to 2,097,151 bytes, so each byte
  // appended adds exactly one to the encoded size. The subtraction is unsigned and needs the list
  // to start below the cap.
  const std::size_t short_by = kStoredSelfNotesCap - list.ByteSizeLong();
  list.mutable_entries(1)->mutable_text()->append(short_by, 'b');
  ASSERT_EQ(list.ByteSizeLong(), kStoredSelfNotesCap);
  save_self_notes(list);
  EXPECT_EQ(stored().entries_size(), 2);
  // One byte over the cap: the older note goes whole, its text is not shortened to fit.
  list.mutable_entries(0)->mutable_text()->push_back('a');
  save_self_notes(list);
  ASSERT_EQ(stored().entries_size(), 1);
  EXPECT_EQ(stored().entries(0).id(), 2u);
}

TEST_F(SelfNotes, ARepliedNoteIsFoundByItsTrimmedTextAndAliasesNameTheNotesChat) {
  store::SelfNoteRecordsList list;
  *list.add_entries() = note(1, "same", "n1");
  list.mutable_entries(0)->set_server_message_id(11);
  *list.add_entries() = note(2, "same", "n2");
  list.mutable_entries(1)->set_server_message_id(12);
  *list.add_entries() = note(3, "unsent", "n3");
  SELF_NOTES.set(list);
  // Notes 1 and 2 share this text; the search trims the blanks and takes the later one, so 12 and
  // not 11.
  EXPECT_EQ(self_note_server_id_for_text("  same "), 12) << "the newest";
  EXPECT_EQ(self_note_server_id_for_text("unsent"), std::nullopt);
  EXPECT_EQ(self_note_server_id_for_text("  "), std::nullopt);
  EXPECT_EQ(self_note_server_id_for_text("You: same"), 12) << "as the reply bar names it";
  EXPECT_EQ(self_note_server_id_for_text("You: unsent"), std::nullopt);
  EXPECT_EQ(self_note_server_id_for_text("You: other"), std::nullopt);

  EXPECT_EQ(resolve_self_notes_chat_id("self", "home"), std::nullopt) << "signed out";
  sign_in_as("tavikaccountid7");
  const std::string notes = "app-dm:tavikaccountid7-tavikaccountid7";
  EXPECT_EQ(resolve_self_notes_chat_id("self", "home"), notes);
  // A name other than the alias is used as it is once trimmed; a missing or blank first name gives
  // way to the second, which may itself be the alias.
  EXPECT_EQ(resolve_self_notes_chat_id(" chat-9 ", "home"), "chat-9");
  EXPECT_EQ(resolve_self_notes_chat_id(std::nullopt, " self "), notes);
  EXPECT_EQ(resolve_self_notes_chat_id("  ", " chat-8 "), "chat-8");
  EXPECT_EQ(self_note_origin("home"), "self-note-home");
  EXPECT_EQ(self_note_origin("self"), "self-note");
}

}  // namespace
}  // namespace tavik::self_notes
