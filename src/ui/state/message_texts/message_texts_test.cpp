/*
 * Checks the placeholder test and the genesis phrases with tables of inputs and expected results;
 * only the phrases need stored state, a single group.
 */
#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/message_texts/censored_text.h"
#include "src/ui/state/message_texts/genesis_method_label.h"

namespace tavik::message_texts {
namespace {

// Marks the edges of the match: a no-break space counts as white space, text may follow the
// placeholder, but a leading quote mark, a missing last character or a lower-case first letter
// makes it ordinary text.
TEST(MessageTexts, CensoredTextIsThePlaceholderAfterLeadingWhiteSpace) {
  const std::string placeholder(kCensoredPlaceholder);
  struct Case {
    std::string text;
    bool censored;
  } cases[] = {
      {placeholder, true},
      {"   " + placeholder, true},
      {"\n" + placeholder, true},
      {"\u00a0\t" + placeholder, true},
      {placeholder + ". Appeal in the app.", true},
      {"x " + placeholder, false},
      {"\"" + placeholder, false},
      {placeholder.substr(0, placeholder.size() - 1), false},
      {"this message has violated policy and has been censored", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_censored_text(c.text), c.censored) << c.text;
}

// Covers each fixed phrase, a known and an unknown group, and near misses such as "Phone" and "
// phone", which show that the method is neither trimmed nor case-folded.
TEST(MessageTexts, GenesisMethodLabels) {
  app_client_store::testing::start_fresh_account();
  std::vector<wire::UserGroupRecord> rows(1);
  rows[0].set_id("g-7");
  rows[0].set_name("Climbers");
  groups_api::USER_GROUPS.set(rows);

  struct Case {
    const char* method;
    const char* label;
  } cases[] = {
      {"phone", "by phone number"},
      {"username", "by username"},
      {"profile_link", "by your profile link"},
      {"nearby", "by nearby"},
      {"group:g-7", "by Climbers group"},
      {"group:g-unknown", "by g-unknown group"},  // the display name of an unknown group is its id
      {"Phone", ""},
      {" phone", ""},
      {"group", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(dm_genesis_method_label(c.method), c.label) << c.method;
  // There is no fixture to clean up, so the test itself drops the group it stored.
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::message_texts
