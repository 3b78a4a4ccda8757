/*
 * Checks the mention list against hand-built group states whose label lookup is a map captured in
 * a lambda. One test covers the own account alone, the other feeds each source of ids entries that
 * must pass and entries that must be left out.
 */
#include "src/ui/chat_local/mention_candidates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavik::chat_local {
namespace {

constexpr std::string_view kGroup = "g1";

// Labels are given for kGroup only, so passing on a wrong group id would show up as missing
// entries and the fallback own label.
GroupMentionState state_with(std::map<std::string, std::string> labels) {
  GroupMentionState state;
  state.own_account_id = "tavikaccountid1";
  state.own_display_label = "Me Myself";
  state.display_name_or = [labels = std::move(labels)](std::string_view group, std::string_view id) {
    if (group != kGroup) return std::string();
    auto it = labels.find(std::string(id));
    return it == labels.end() ? std::string() : it->second;
  };
  return state;
}

TEST(MentionCandidates, AGroupWithNoRolesOrOwnersHoldsOnlyTheOwnAccount) {
  const auto entries = mention_candidates(kGroup, state_with({}));
  EXPECT_EQ(entries, (std::vector<MemberEntry>{{"tavikaccountid1", "Me Myself", true}}));
  // Nobody signed in: the own entry has an empty id and is still own.
  GroupMentionState signed_out = state_with({});
  signed_out.own_account_id.clear();
  signed_out.own_display_label = "You";
  EXPECT_EQ(mention_candidates(kGroup, signed_out), (std::vector<MemberEntry>{{"", "You", true}}));
}

TEST(MentionCandidates, MembersAndOwnersWithLabelsSortedByLabelThenId) {
  // The own account is labelled "Zed" to show that it gets no fixed place. The two "Ann" entries
  // fall back to id order, where "tavikaccountid30" comes before "tavikaccountid4" because '3' is
  // below '4' as a byte.
  GroupMentionState state = state_with({{"tavikaccountid1", "Zed"},
                                        {"tavikaccountid30", "Ann"},
                                        {"tavikaccountid4", "Ann"},
                                        {"tavikaccountid5", "Bo"},
                                        {"tavikaccountid6", "Cy"},
                                        {"tavikaccountid8", "Dee"},
                                        {"tavikaccountid9", "Eve"}});
  // "guest" has a row, so only the account id check keeps it out. The own account has a row but no
  // role key.
  state.member_table_ids = {"tavikaccountid1", "tavikaccountid30", "tavikaccountid4", "tavikaccountid5",
                            "tavikaccountid6", "tavikaccountid7",  "tavikaccountid8", "guest"};
  state.member_role_keys = {
      "g1::tavikaccountid30",
      "g1::tavikaccountid4",
      "g1::tavikaccountid4",
      "g1::tavikaccountid7",   // no label: left out
      "g1::tavikaccountid9",   // no row in the member table
      "g1::guest",             // not an account id
      "g1::",                  // empty
      "g2::tavikaccountid5",   // another group
      "g1x::tavikaccountid5",  // a group whose id only starts the same
  };
  // "tavikaccountid5" gets in through this list alone, as its role keys belong to other groups.
  // "tavikaccountid9" has a label but no member row, so being an owner does not help it.
  state.owner_ids = {"tavikaccountid5", "", "tavikaccountid9"};
  // Neither a role key nor the owner list names this account, so its entry proves that the single
  // owner is read.
  state.owner_id = "tavikaccountid6";
  const auto entries = mention_candidates(kGroup, state);
  EXPECT_EQ(entries, (std::vector<MemberEntry>{{"tavikaccountid30", "Ann", false},
                                               {"tavikaccountid4", "Ann", false},
                                               {"tavikaccountid5", "Bo", false},
                                               {"tavikaccountid6", "Cy", false},
                                               {"tavikaccountid1", "Zed", true}}));
}

}  // namespace
}  // namespace tavik::chat_local
