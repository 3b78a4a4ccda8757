/*
 * Checks the info row's markup, the tag colours and the contact title with its handle. The row is
 * rendered into a test DOM and the tag lookup is called as a plain function. The title tests fill
 * the profile cache first, since the expected texts depend on what it holds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contact_card/card_rows/contact_info_row.h"
#include "src/ui/contact_card/card_rows/contact_title.h"
#include "src/ui/contact_card/card_rows/friend_tags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::contact_card {
namespace {

using veltra::testing::element_children;
using veltra::testing::TestDom;

constexpr const char* kIcon = R"(<svg viewBox="0 0 20 20"><circle cx="10" cy="10" r="8"></circle></svg>)";

// The value holds tags and an ampersand, so inserting it as markup would show up as a child
// element or as changed text.
veltra::Element MarkupRow() { return contact_info_row(kIcon, "Display Name", "<b>Ann</b> & co"); }

TEST(ContactInfoRow, TheLabelIsCapitalisedByStyleAndTheValueIsShownLiterally) {
  TestDom dom(MarkupRow);
  const veltra::DomNode& row = *element_children(dom.tree().root()).at(0);
  EXPECT_EQ(dom.style(row.id(), "border-bottom"),
            std::optional<std::string>("1px solid var(--tc-separator)"));
  const auto children = element_children(row);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(dom.style(children[0]->id(), "width"), std::optional<std::string>("20px"));
  // The icon is markup; the value is text.
  EXPECT_NE(dom.html(children[0]->id()).find("<circle"), std::string::npos);
  const auto texts = element_children(*children[1]);
  ASSERT_EQ(texts.size(), 2u);
  // The node's text keeps its own case; the capitals come from the style checked next.
  EXPECT_EQ(dom.text(texts[0]->id()), "Display Name");
  EXPECT_EQ(dom.style(texts[0]->id(), "text-transform"), std::optional<std::string>("uppercase"));
  EXPECT_EQ(dom.text(texts[1]->id()), "<b>Ann</b> & co");
  EXPECT_TRUE(element_children(*texts[1]).empty()) << "no element was made from the value";
}

TEST(FriendTags, ThePaletteAndTheLookupAgree) {
  const auto& palette = friend_tag_palette();
  ASSERT_EQ(palette.size(), 6u);
  EXPECT_EQ(palette.front().tag, "Contact");
  EXPECT_EQ(palette.back().tag, "School");
  std::set<std::string_view> names;
  for (const auto& preset : palette) {
    EXPECT_EQ(friend_tag_color(preset.tag), preset.colour) << preset.tag;
    // Seven characters fit the "#FF9500" form; a short form such as "#FFF" would fail.
    EXPECT_EQ(preset.colour.size(), 7u);
    names.insert(preset.tag);
  }
  // A set drops repeats, so six names mean that no tag is listed twice. The lookup returns the
  // first match, so a repeated tag's second entry could not be reached.
  EXPECT_EQ(names.size(), 6u);

  // The lookup neither trims nor folds case: "family" and " Family" get the same fallback colour
  // as an unknown or an empty tag.
  struct Case {
    const char* tag;
    const char* colour;
  } cases[] = {
      {"Family", "#FF3B30"},  {"Contact", "#FF9500"},     {"family", "#4E5058"},
      {" Family", "#4E5058"}, {"Gym buddies", "#4E5058"}, {"", "#4E5058"},
  };
  for (const Case& c : cases) EXPECT_EQ(friend_tag_color(c.tag), c.colour) << "'" << c.tag << "'";
}

class ContactTitles : public ::testing::Test {
 protected:
  // Runs before each test as well as after it, so cached contacts neither leak in from an earlier
  // test nor stay for the next.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static void cache(const char* account, const char* display_name, std::optional<std::string> username) {
    store::CachedContact contact;
    contact.set_tavikaccountid(account);
    contact.set_display_name(display_name);
    // For nullopt the field stays unset, so has_username() is false and the title falls back to
    // the name that was asked for.
    if (username) contact.set_username(*username);
    api::store_cached_contact(contact);
  }
};

TEST_F(ContactTitles, FromTheCacheOrTheTrimmedName) {
  cache("tavikaccountid1", "Ann", std::string("@@ann"));
  // A user name of just "@" is not blank, so it serves as the title, yet stripping it leaves an
  // empty handle.
  cache("tavikaccountid2", "Solo", std::string("@"));
  cache("tavikaccountid3", "Nameless", std::nullopt);
  cache("tavikaccountid4", "Spaced", std::string(" bob "));
  struct Case {
    const char* name;
    const char* title;
    const char* handle;
  } cases[] = {
      {"   ", "", ""},
      {"  stranger  ", "stranger", ""},  // not cached: the trimmed name
      {"ann", "@@ann", "ann"},           // the title as stored, the handle without "@"s
      {"Solo", "@", ""},                 // found by display name
      {" Nameless ", "Nameless", ""},    // no user name: the trimmed name
      {"bob", " bob ", "bob"},           // the title is not trimmed
  };
  for (const Case& c : cases) {
    const auto got = contact_title_and_handle(c.name);
    EXPECT_EQ(got.title, c.title) << "'" << c.name << "'";
    EXPECT_EQ(got.handle, c.handle) << "'" << c.name << "'";
  }
}

TEST_F(ContactTitles, ALaterCallSeesWhatTheCacheLearned) {
  EXPECT_EQ(contact_title_and_handle("carol"), (ContactTitle{"carol", ""}));
  cache("tavikaccountid5", "Carol", std::string("Carol_C"));
  // The capitals show that the result came from the cache: a miss would give back "carol_c" as
  // typed, with no handle.
  EXPECT_EQ(contact_title_and_handle("carol_c"), (ContactTitle{"Carol_C", "Carol_C"}));
}

}  // namespace
}  // namespace tavik::contact_card
