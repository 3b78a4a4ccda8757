// Contact sources: the first record of an account stays, each added record
// schedules one user-state push, and the signal and its key agree.

#include "src/ui/contacts/contact_sources/contact_sources.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/state/app_switches/app_switches.h"

namespace tavik::contacts {
namespace {

class ContactSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    app_switches::install_user_state_push([this] { ++pushes_; });
  }
  void TearDown() override {
    app_switches::install_user_state_push({});
    app_client_store::testing::start_fresh_account();
  }
  int pushes_ = 0;
};

TEST_F(ContactSourcesTest, TheFirstRecordWinsAndOnlyAnAddedRecordPushes) {
  struct Step {
    const char* account;
    const char* code;
    bool added;
    const char* kept;  // the account's source afterwards; "" for none
  } steps[] = {
      {"tavikaccountid4", "", false, ""},
      {"", "nearby", false, ""},
      {"tavikaccountid4", "nearby", true, "nearby"},
      {"tavikaccountid4", "friend_request", false, "nearby"},
      {"tavikaccountid5", "chats_list", true, "chats_list"},
  };
  int expected_pushes = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.account) + " " + s.code);
    EXPECT_EQ(record_contact_source(s.account, s.code), s.added);
    if (s.added) ++expected_pushes;
    EXPECT_EQ(pushes_, expected_pushes);
    EXPECT_EQ(contact_source_for(s.account).value_or(""), s.kept);
  }
  EXPECT_EQ(load_contact_sources(), CONTACT_SOURCES.peek()) << "the key agrees with the signal";
  EXPECT_EQ(load_contact_sources().size(), 2u);
}

}  // namespace
}  // namespace tavik::contacts
