/*
 * Renders the permissions card and the private field row in a TestDom and checks what ends up in
 * the tree. The permission tests find rows by their "perm-" key and judge a switch by the
 * background colour of its track, #4DCA56 for on and #4E5058 for off. They share the global
 * PERMISSION_STATES, so the fixture starts a fresh account around each of them. After a change to
 * the map, settle must run before the tree is looked at.
 */
#include "src/ui/settings/home_settings/permissions_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/settings/home_settings/private_field_row.h"
#include "veltra/testing/test_dom.h"

namespace tavik::home_settings {
namespace {

using veltra::testing::element_children;
using veltra::testing::TestDom;

// The account is reset on both sides of a test, so a test neither inherits state from an earlier
// one nor leaves its own behind.
class Permissions : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  // The key must belong to a row that is shown, because the lookup is dereferenced unchecked. The
  // switch is the row's last child; an empty string comes back when it has no background set.
  static std::string track_colour(const TestDom& dom, std::string_view key) {
    const veltra::DomNode& row = dom.node(*dom.find_by_key("perm-" + std::string(key)));
    return dom.style(element_children(row).back()->id(), "background").value_or("");
  }
};

TEST_F(Permissions, FiveRowsInOrderAllOffAndSwitchingOneChangesNothing) {
  TestDom dom(PermissionsSection);
  // The card has no key of its own, so it is reached as the parent of the first row.
  const veltra::DomNode& card = *dom.node(*dom.find_by_key("perm-notifications")).parent();
  std::vector<std::string> titles;
  for (const veltra::DomNode* row : element_children(card))
    titles.push_back(dom.text(element_children(*row).front()->id()));
  // A row's first child holds both the title and the description, so their texts run together with
  // no space between them.
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "NotificationsClosed-app message + Home-tab push.",
                        "LocationNearby / Global Lobby \u2014 find people around you.",
                        "CameraTake photos and join video calls.",
                        "MicrophoneVoice notes and voice / video calls.",
                        "ContactsFind which of your contacts are on Tavik.",
                    }));
  for (std::string_view key : {"notifications", "location", "camera", "microphone", "contacts"}) {
    EXPECT_EQ(track_colour(dom, key), "#4E5058") << key;
    // The click lands on the switch itself, and the colour is compared before and after it.
    dom.click(element_children(dom.node(*dom.find_by_key("perm-" + std::string(key)))).back()->id());
    EXPECT_EQ(track_colour(dom, key), "#4E5058") << key;
  }
  // Clicking all five switches must not have added an entry to the map either.
  EXPECT_TRUE(PERMISSION_STATES.peek().empty());
}

// The switches show the map as the card reads it: the status is trimmed and
// lower-cased before it is compared; a key outside the rows shows nowhere.
TEST_F(Permissions, TheSwitchesFollowTheMapWithTheStatusTrimmedAndLowerCased) {
  TestDom dom(PermissionsSection);
  // The cases cover trimming of spaces, tabs and line ends, upper case, near misses such as "yes"
  // and "1", the empty text and a space inside a word.
  const struct {
    std::string status;
    bool on;
  } cases[] = {
      {" Granted ", true}, {"OK", true}, {"\tauthorized\n", true}, {"ENABLED", true}, {"true", true},
      {"yes", false},      {"1", false}, {"denied", false},        {"", false},       {"grant ed", false},
  };
  for (const auto& c : cases) {
    // set replaces the whole map, so nothing from the previous case remains. nearby_devices is in
    // the table but not shown, which makes its "granted" a check that the table, not the map,
    // decides on rows.
    PERMISSION_STATES.set({{"camera", c.status}, {"nearby_devices", "granted"}});
    dom.settle();
    EXPECT_EQ(permission_on("camera"), c.on) << '"' << c.status << '"';
    EXPECT_EQ(track_colour(dom, "camera"), c.on ? "#4DCA56" : "#4E5058") << '"' << c.status << '"';
    // One permission's state must not leak into the other rows.
    for (std::string_view other : {"notifications", "location", "microphone", "contacts"})
      EXPECT_EQ(track_colour(dom, other), "#4E5058") << other;
    EXPECT_FALSE(dom.find_by_key("perm-nearby_devices")) << "an unknown key shows no row";
  }
  // This map has no camera entry any more; only contacts is on. The click below then covers the
  // direction the first test can't: a switch that is on stays on.
  PERMISSION_STATES.set({{"contacts", "granted"}});
  dom.settle();
  EXPECT_EQ(track_colour(dom, "contacts"), "#4DCA56");
  dom.click(element_children(dom.node(*dom.find_by_key("perm-contacts"))).back()->id());
  EXPECT_EQ(track_colour(dom, "contacts"), "#4DCA56") << "a switch changes nothing";
  EXPECT_EQ(PERMISSION_STATES.peek().at("contacts"), "granted");
}

TEST_F(Permissions, EveryRowHasItsBorderAndTheDescriptionItsLineHeight) {
  TestDom dom(PermissionsSection);
  for (std::string_view key : {"notifications", "location", "camera", "microphone", "contacts"}) {
    const veltra::DomNode& row = dom.node(*dom.find_by_key("perm-" + std::string(key)));
    EXPECT_EQ(dom.style(row.id(), "border-bottom"), "0.5px solid var(--tc-separator)") << key;
    // The first child is the text column, and its last child is the description.
    const veltra::DomNode& text = *element_children(row).front();
    EXPECT_EQ(dom.style(element_children(text).back()->id(), "line-height"), "1.4") << key;
  }
}

// Takes no arguments, so that TestDom can mount it as a root. The "<b>" in the label would vanish
// from the text if the label were treated as markup.
veltra::Element PhoneRow() {
  return private_field_row("<svg></svg>", "Phone <b>", "Nobody can see your phone number");
}

TEST(PrivateFieldRow, LabelAndNoteAreTextAndALockEndsTheRow) {
  TestDom dom(PhoneRow);
  EXPECT_TRUE(dom.find_by_text("Phone <b>")) << "shown as text, not markup";
  EXPECT_TRUE(dom.find_by_text("Nobody can see your phone number"));
  // Two steps up from the label: first the text column, then the row.
  const veltra::DomNode& row = *dom.node(*dom.find_by_text("Phone <b>")).parent()->parent();
  // Icon, text column and lock. The leading icon is an svg too, so the check below looks at the
  // last child in particular.
  EXPECT_EQ(element_children(row).size(), 3u);
  EXPECT_NE(dom.html(element_children(row).back()->id()).find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace tavik::home_settings
