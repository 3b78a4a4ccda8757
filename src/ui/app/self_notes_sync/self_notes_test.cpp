#include "src/ui/app/self_notes_sync/self_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"

namespace tavik::self_notes {
namespace {

class SelfNotes : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static store::SelfNoteRecord note(std::uint32_t id, std::string text, std::optional<std::string> nonce) {
    store::SelfNoteRecord record;
    record.set_id(id);
    record.set_text(std::move(text));
    record.set_origin("self");
    if (nonce) record.set_client_nonce(*nonce);
    return record;
  }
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
  const std::string big(700'000, 'x');
  store::SelfNoteRecordsList list;
  for (std::uint32_t id = 1; id <= 5; ++id) *list.add_entries() = note(id, big, "n" + std::to_string(id));
  SELF_NOTES.set(list);
  EXPECT_EQ(SELF_NOTES.peek().entries_size(), 5) << "the list in memory keeps everything";
  const store::SelfNoteRecordsList kept = stored();
  ASSERT_EQ(kept.entries_size(), 2);
  EXPECT_EQ(kept.entries(0).id(), 4u);
  EXPECT_EQ(kept.entries(1).id(), 5u);

  store::SelfNoteRecordsList too_big;
  *too_big.add_entries() = note(1, std::string(kStoredSelfNotesCap, 'y'), "n1");
  save_self_notes(too_big);
  EXPECT_TRUE(app_client_store::get_value<store::SelfNoteRecordsList>(kSelfNotesKey).has_value());
  EXPECT_EQ(stored().entries_size(), 0);
}

}  // namespace
}  // namespace tavik::self_notes
