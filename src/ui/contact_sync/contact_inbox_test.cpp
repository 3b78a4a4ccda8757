#include "src/ui/contact_sync/contact_inbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/contact_sync/contact_ledger.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::contact_sync {
namespace {

class ContactInbox : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  static PendingUploads deliver(const std::string& text) {
    append_contact_inbox(text);
    return process_contact_inbox();
  }
  static ContactLedgerEntry entry(const std::string& key) { return CONTACT_LEDGER.peek().entries().at(key); }
  veltra::testing::VirtualClock clock;
};

TEST(PhoneKey, KeepsTheAsciiDigitsOnly) {
  EXPECT_EQ(phone_key("+65 (9123) 45-67"), "6591234567");
  EXPECT_EQ(phone_key("\xd9\xa1\xd9\xa2 3"), "3") << "other scripts' digits are not digits here";
  EXPECT_EQ(phone_key("n/a"), "");
}

TEST_F(ContactInbox, NumbersDifferingInFormattingShareAnEntryAndTheDigitsAreQueued) {
  const PendingUploads queued =
      deliver(R"([{"name":" Ann ","phone":"+65 9123-4567"},{"name":"Ann","phone":"(65) 91234567"},)"
              R"({"name":"Nobody","phone":"ext."},{"name":"Bo"},{"phone":"  "}])");
  EXPECT_EQ(queued, (PendingUploads{{"6591234567", "Ann"}}));
  EXPECT_EQ(load_contact_pending_uploads(), queued);
  ASSERT_EQ(CONTACT_LEDGER.peek().entries().size(), 1u);
  const ContactLedgerEntry ann = entry("6591234567");
  EXPECT_EQ(ann.phone(), "6591234567");
  EXPECT_EQ(ann.current_name(), "Ann");
  ASSERT_EQ(ann.name_history_size(), 1);
  EXPECT_EQ(ann.first_pulled_at_ms(), veltra::wall_clock_unix_ms());
  EXPECT_EQ(load_contact_ledger().SerializeAsString(), CONTACT_LEDGER.peek().SerializeAsString()) << "stored";
  EXPECT_TRUE(load_contact_inbox().empty());
}

TEST_F(ContactInbox, TheSameNameChangesNothingANewOneIsPulledAndABlankOneIsNotSent) {
  deliver(R"([{"name":"Ann","phone":"111"},{"name":"  ","phone":"222"}])");
  EXPECT_EQ(load_contact_pending_uploads(), (PendingUploads{{"111", "Ann"}})) << "a blank name is not sent";
  EXPECT_EQ(entry("222").name_history_size(), 0);
  save_contact_pending_uploads({});

  EXPECT_TRUE(deliver(R"([{"name":"Ann","phone":"111"},{"name":"","phone":"222"}])").empty());
  EXPECT_TRUE(load_contact_pending_uploads().empty());

  clock.advance(5'000);
  EXPECT_EQ(deliver(R"([{"name":"Ann Lee","phone":"1-1-1"},{"name":"Cy","phone":"222"}])"),
            (PendingUploads{{"111", "Ann Lee"}, {"222", "Cy"}}));
  const ContactLedgerEntry ann = entry("111");
  EXPECT_EQ(ann.current_name(), "Ann Lee");
  ASSERT_EQ(ann.name_history_size(), 2);
  EXPECT_EQ(ann.name_history(1).pulled_at_ms(), ann.first_pulled_at_ms() + 5'000);
  EXPECT_EQ(entry("222").name_history_size(), 1);
}

TEST_F(ContactInbox, TextThatDoesNotParseIsKeptAndAnyOtherJsonIsDropped) {
  append_contact_inbox(R"({"name":"Ann","phone":"111"})");
  append_contact_inbox("not json");
  append_contact_inbox("42");
  append_contact_inbox("");
  const std::string deep = std::string(500, '[') + std::string(500, ']');
  append_contact_inbox(deep);
  EXPECT_EQ(load_contact_inbox().size(), 4u) << "an empty text is not filed";
  EXPECT_TRUE(process_contact_inbox().empty());
  EXPECT_EQ(load_contact_inbox(), (std::vector<std::string>{"not json", deep})) << "too deep to read";
  EXPECT_TRUE(CONTACT_LEDGER.peek().entries().empty());
}

// The malformed texts stay for the next pass, but not without end: the
// newest 32 texts, and no more than 1 MiB of them.
TEST_F(ContactInbox, KeptMalformedTextsAreCappedByCountAndBytes) {
  for (int i = 0; i < 40; ++i) append_contact_inbox("[broken " + std::to_string(i));
  process_contact_inbox();
  const std::vector<std::string> kept = load_contact_inbox();
  ASSERT_EQ(kept.size(), kMalformedInboxTexts);
  EXPECT_EQ(kept.front(), "[broken 8");
  EXPECT_EQ(kept.back(), "[broken 39");

  save_contact_inbox({});
  const std::string big(400 * 1024, '{');
  for (int i = 0; i < 3; ++i) append_contact_inbox(big + std::to_string(i));
  process_contact_inbox();
  EXPECT_EQ(load_contact_inbox(), (std::vector<std::string>{big + "1", big + "2"}));
}

}  // namespace
}  // namespace tavik::contact_sync
