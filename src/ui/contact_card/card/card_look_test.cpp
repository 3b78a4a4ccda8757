// The contact card's pure rules that its render and handlers share.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/contact_card/card/card_look.h"

namespace tavik::contact_card {
namespace {

// Each row checks the label and the step against the same flags, so changing the precedence in one
// function but not the other fails here. An existing friendship outranks both request flags: the
// row with all three set still expects Delete.
TEST(ContactCardLook, TheRelationshipButtonDoesWhatItsLabelSays) {
  struct Case {
    Relationship r;
    std::string_view label;
    RelationshipStep step;
  } cases[] = {
      {{}, kAddFriend, RelationshipStep::Add},
      {{.friend_ = true, .incoming = true, .pending = true}, kAlreadyFriend, RelationshipStep::Delete},
      // Both sides asked: the request from them is accepted, not the own one
      // cancelled.
      {{.incoming = true, .pending = true}, kAcceptFriendRequest, RelationshipStep::Accept},
      {{.incoming = true}, kAcceptFriendRequest, RelationshipStep::Accept},
      {{.pending = true}, kAwaitingAcceptance, RelationshipStep::Cancel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relationship_label(c.r), c.label);
    EXPECT_EQ(relationship_step(c.r), c.step) << c.label;
  }
}

// A blank username falls through to the handle, which counts only with a leading at sign and
// something after it. So " @alice " gives "@alice", while "alice" and a lone "@" do not.
TEST(ContactCardLook, TheUsernameRowTakesTheProfileThenAnAtHandle) {
  struct Case {
    std::string_view username, handle, shown;
  } cases[] = {
      {"bob", "", "@bob"},           {"  bob ", "@alice", "@bob"},
      {" ", " @alice ", "@alice"},   {"", "alice", "Cannot be viewed"},
      {"", "@", "Cannot be viewed"}, {"", "", "Cannot be viewed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(username_row_text(c.username, c.handle), c.shown) << c.username << " / " << c.handle;
}

// On another account's card both fields share one text, so only the rows with own set tell Phone
// from Email.
TEST(ContactCardLook, AHiddenPhoneOrEmailSpeaksToTheUserOnlyOnTheOwnCard) {
  struct Case {
    PrivateField field;
    bool own;
    std::string_view shown;
  } cases[] = {{PrivateField::Phone, true, "Nobody can see your phone number"},
               {PrivateField::Email, true, "Nobody can see your email"},
               {PrivateField::Phone, false, "Not shared"},
               {PrivateField::Email, false, "Not shared"}};
  for (const Case& c : cases) EXPECT_EQ(private_field_text(c.field, c.own), c.shown) << c.own;
}

// Pages count from zero, so choosing 3 of 2 pages gives 1. Zero pages must give 0, where a plain
// pages - 1 would wrap around.
TEST(ContactCardLook, TheShownPageStaysInsideACollectionThatShrank) {
  struct Case {
    std::size_t chosen, pages, shown;
  } cases[] = {{0, 0, 0}, {4, 0, 0}, {1, 2, 1}, {3, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(shown_collection_page(c.chosen, c.pages), c.shown) << c.chosen;
}

// The vectors compare element by element, so the order of the tags is part of the rule.
TEST(ContactCardLook, ATapDropsAChosenTagAndAddsAnotherAtTheEnd) {
  using Tags = std::vector<std::string>;
  EXPECT_EQ(toggled_tag({"Work", "Family"}, "Work"), (Tags{"Family"}));
  EXPECT_EQ(toggled_tag({"Family"}, "Work"), (Tags{"Family", "Work"}));
  EXPECT_EQ(toggled_tag({}, "Work"), (Tags{"Work"}));
}

}  // namespace
}  // namespace tavik::contact_card
