/*
 * Checks the naming functions against hand-filled signals and a hand-filled profile cache. The
 * tests set GROUP_MEMBERS, FRIEND_DISPLAY_NAMES or cached contacts and then compare the exact
 * name, handle or label, so they pin the order in which the sources are tried. That state is
 * shared by the whole process, which is why the fixture starts a fresh account around each test.
 */
#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/contacts/friend_names/friend_display_names.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "src/ui/state/member_names/group_mentions.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::member_names {
namespace {

using group_members::GroupMember;
using local_store::testing::sign_in_as;

// Starts a fresh account before and after each test, so that rows, friend names and profiles set
// by one test do not decide the names seen by the next.
class MemberNames : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() { app_client_store::testing::start_fresh_account(); }
  // A nullopt user name leaves the field unset, which lets a test tell a profile without a user
  // name from one whose user name is blank.
  static void cache(std::string id, std::string display, std::optional<std::string> username) {
    store::CachedContact contact;
    contact.set_tavikaccountid(std::move(id));
    contact.set_display_name(std::move(display));
    if (username) contact.set_username(std::move(*username));
    api::store_cached_contact(contact);
  }
};

// Walks display_name_in_chat down its fallbacks, one account for each depth, and checks that
// display_name_or returns the same name.
TEST_F(MemberNames, NicknameThenRowNameThenCachedProfileButNeverABareAccountId) {
  // A row lists the account id, user name, display name and nickname, in that order.
  group_members::GROUP_MEMBERS.set({{"g",
                                     {
                                         {"tavikaccountid1", "ann_l", "Ann Lee", " Annie "},
                                         {"tavikaccountid2", "bo", "  ", ""},
                                         {"tavikaccountid3", "cy", "", ""},
                                     }}});
  cache("tavikaccountid2", "Bo Berg", "bo");
  // The cached display name is itself an account id, so the lookup finds a text but must still
  // report no name.
  cache("tavikaccountid3", "tavikaccountid3", std::nullopt);
  struct Case {
    const char* group;
    const char* account;
    ChatName name;
  } cases[] = {
      {"g", "tavikaccountid1", {"Annie", "ann_l"}},
      {" g ", " tavikaccountid1 ", {"Annie", "ann_l"}},
      {"g", "tavikaccountid2", {"bo", "bo"}},  // blank row name: the account's own name
      {"", "tavikaccountid2", {"bo", "bo"}},
      {"g", "tavikaccountid3", {"", ""}},  // the profile name is an account id
      {"g", "tavikaccountid9", {"", ""}},  // nothing known
      {"other", "tavikaccountid1", {"", ""}},
      {"g", "  ", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(display_name_in_chat(c.group, c.account), c.name) << c.group << "/" << c.account;
    EXPECT_EQ(display_name_or(c.group, c.account), c.name.name);
  }
}

// Covers the names given without a group: the friend graph outranks the cache, and the handle
// still comes from the cached profile.
TEST_F(MemberNames, TheFriendGraphsNameComesFirstAndLabelsCarryTheHandle) {
  cache("tavikaccountid1", "Ann Lee", " ann_l ");
  // The display name "Member" does no harm here: the user name "bo" is preferred to it, so the
  // placeholder test sees "bo" and the label becomes "bo @bo".
  cache("tavikaccountid2", "Member", "bo");
  cache("tavikaccountid4", "Dee", std::nullopt);
  contacts::FRIEND_DISPLAY_NAMES.set({{"tavikaccountid1", "Annie F"}, {"tavikaccountid4", "  "}});
  EXPECT_EQ(account_display_name(" tavikaccountid1 "), "Annie F");
  EXPECT_EQ(account_display_name("tavikaccountid4"), "Dee") << "a blank friend name counts as none";

  struct Case {
    const char* account;
    ChatName named;
    const char* label;
  } cases[] = {
      {"tavikaccountid1", {"Annie F", "ann_l"}, "Annie F @ann_l"},
      {"tavikaccountid2", {"bo", "bo"}, "bo @bo"},
      {"tavikaccountid4", {"Dee", ""}, "Dee"},
      {"tavikaccountid9", {"tavikaccountid9", ""}, "tavikaccountid9"},  // a bare id has no handle
      {"  ", {"  ", ""}, "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(member_display_name(c.account), c.named) << c.account;
    EXPECT_EQ(member_label(c.account), c.label) << c.account;
  }
  // This replaces the whole friend table. The name "Member" now comes from the friend graph, so
  // the handle is withheld although "five" is cached.
  contacts::FRIEND_DISPLAY_NAMES.set({{"tavikaccountid5", "Member"}});
  cache("tavikaccountid5", "", "five");
  EXPECT_EQ(member_display_name("tavikaccountid5"), (ChatName{"Member", ""})) << "\"Member\" has no handle";
}

// Pins the conditions under which a nickname exists, and that the first of two rows for one
// account wins: "Annie", not "Second".
TEST_F(MemberNames, ANicknameNeedsBothIdsAndANonBlankValue) {
  group_members::GROUP_MEMBERS.set({{"g",
                                     {
                                         {"tavikaccountid1", "ann_l", "Ann Lee", " Annie "},
                                         {"tavikaccountid1", "ann_2", "Ann Two", "Second"},
                                         {"tavikaccountid2", "bo", "Bo", "  "},
                                     }}});
  EXPECT_EQ(member_nickname_in_group(" g ", " tavikaccountid1 "), "Annie") << "the first row, trimmed";
  EXPECT_EQ(member_nickname_in_group("g", "tavikaccountid2"), std::nullopt);
  EXPECT_EQ(member_nickname_in_group("", "tavikaccountid1"), std::nullopt);
  EXPECT_EQ(member_nickname_in_group("g", " "), std::nullopt);
  EXPECT_EQ(member_nickname_in_group("h", "tavikaccountid1"), std::nullopt);
}

// Feeds roles, member rows and an owner through the real signals, to check that mention_candidates
// copies each of them into the state it passes on.
TEST_F(MemberNames, MentionCandidatesComeFromTheGroupState) {
  // No roles and no owners: only the own account, marked as own.
  auto entries = mention_candidates("g");
  ASSERT_EQ(entries.size(), 1u);
  // With nobody signed in, the own account id is empty and the label is "You".
  EXPECT_EQ(entries[0], (chat_local::MemberEntry{"", "You", true}));

  sign_in_as("tavikaccountid1");
  // Account 4 has a row in this group but a role only in "h", so a member row alone does not make
  // it a candidate.
  group_members::GROUP_MEMBERS.set({{"g",
                                     {
                                         {"tavikaccountid1", "", "Ann", ""},
                                         {"tavikaccountid2", "", "Sam", ""},
                                         {"tavikaccountid30", "", "Sam", ""},
                                         {"tavikaccountid4", "", "Dee", ""},
                                     }}});
  // Account 2 qualifies by its role. Account 5 and "nobody" have roles in the group but no member
  // row, and do not appear in the result.
  group_members::MEMBER_ROLES.set({{"g::tavikaccountid2", {"r"}},
                                   {"g::tavikaccountid5", {"r"}},  // no member row
                                   {"g::nobody", {"r"}},
                                   {"h::tavikaccountid4", {"r"}}});
  // Account 30 has no role and enters the list only as the owner.
  group_members::GROUP_OWNER_ID.set({{"g", "tavikaccountid30"}});
  entries = mention_candidates("g");
  // Both accounts called "Sam" stay, since entries with the same name are still different
  // accounts.
  const std::vector<chat_local::MemberEntry> expected = {
      {"tavikaccountid1", "Ann", true},
      {"tavikaccountid2", "Sam", false},
      {"tavikaccountid30", "Sam", false},
  };
  EXPECT_EQ(entries, expected);
}

// Goes through account_display_name with no friend names set, so only the cache and the label
// fallback decide. "@Dee" shows the fallback for a key that is no account id: it finds the profile
// with user name "dee".
TEST_F(MemberNames, AnAccountIsNamedByItsUserNameThenItsDisplayNameThenItsLabel) {
  cache("tavikaccountid1", "Ann Lee", " ann_l ");
  cache("tavikaccountid2", " Bo ", std::nullopt);
  cache("tavikaccountid3", "  ", "  ");
  cache("tavikaccountid4", "Dee", "dee");
  const struct {
    const char* id;
    const char* name;
  } cases[] = {
      {" tavikaccountid1 ", "ann_l"},
      {"tavikaccountid2", "Bo"},
      {"tavikaccountid3", "tavikaccountid3"},  // both names blank
      {"tavikaccountid5", "tavikaccountid5"},  // not cached
      {"@Dee", "dee"},                         // no account id: its label
      {"someone", "someone"},
      {"   ", "   "},  // a blank id comes back as given
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(account_display_name(c.id), c.name) << c.id;
  // The two functions differ on blank input: the label is empty, while account_display_name
  // returns the blanks unchanged.
  EXPECT_EQ(profile_label_for("   "), "");
}

// Counts the pending profile requests to show that only an account without a cached name causes
// one.
TEST_F(MemberNames, AnAccountTheCacheCannotNameIsLookedUpInTheBackground) {
  cache("tavikaccountid1", "Ann Lee", "ann_l");
  // The counts are compared with this starting value, so requests already pending do not matter.
  const std::size_t before = api::testing::pending_profile_ids();
  account_display_name("tavikaccountid1");
  EXPECT_EQ(api::testing::pending_profile_ids(), before);
  account_display_name("tavikaccountid5");
  EXPECT_EQ(api::testing::pending_profile_ids(), before + 1);
}

// No member rows are set, so the label can only come from the cached profile: none before the
// profile is stored, then " dee " trimmed to "dee".
TEST_F(MemberNames, AMentionLabelIsTheUserNameInTheChatElseTheCachedProfiles) {
  sign_in_as("tavikaccountid1");
  EXPECT_EQ(chat_member_label("grp-1", "  "), std::nullopt);
  EXPECT_EQ(chat_member_label("grp-1", "tavikaccountid7"), std::nullopt) << "nothing known";
  cache("tavikaccountid7", "Someone", " dee ");
  EXPECT_EQ(chat_member_label("grp-1", "tavikaccountid7"), "dee");
}

}  // namespace
}  // namespace tavik::member_names
