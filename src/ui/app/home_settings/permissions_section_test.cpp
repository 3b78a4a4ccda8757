/*
 * Checks the permission rows and the private field row of Home Settings by rendering them into a
 * test DOM. The tests find rows by key or by text and then go by position among child elements:
 * the first child of a permission row holds its words, the last is the switch that gets clicked.
 */
#include "src/ui/app/home_settings/permissions_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/home_settings/private_field_row.h"
#include "veltra/testing/test_dom.h"

namespace tavik::home_settings {
namespace {

using veltra::testing::element_children;
using veltra::testing::TestDom;

class Permissions : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  // The switch's state is read from its background colour. A switch without one gives "", so the
  // comparison in the test fails and shows it. The key must belong to a rendered row.
  static std::string track_colour(const TestDom& dom, std::string_view key) {
    const veltra::DomNode& row = dom.node(*dom.find_by_key("perm-" + std::string(key)));
    return dom.style(element_children(row).back()->id(), "background").value_or("");
  }
};

TEST_F(Permissions, FiveRowsInOrderAllOffAndSwitchingOneChangesNothing) {
  TestDom dom(PermissionsSection);
  // The card is reached through the first row's parent, so the loop sees all its element children,
  // and an added, missing or moved row changes the list.
  const veltra::DomNode& card = *dom.node(*dom.find_by_key("perm-notifications")).parent();
  std::vector<std::string> titles;
  for (const veltra::DomNode* row : element_children(card))
    titles.push_back(dom.text(element_children(*row).front()->id()));
  // Title and note run together, as in "Camera" + "Take photos and join video calls.", because the
  // text is taken from the element that holds both.
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "NotificationsClosed-app message + Home-tab push.",
                        "LocationNearby / Global Lobby \u2014 find people around you.",
                        "CameraTake photos and join video calls.",
                        "MicrophoneVoice notes and voice / video calls.",
                        "ContactsFind which of your contacts are on Tavik.",
                    }));
  for (std::string_view key : {"notifications", "location", "camera", "microphone", "contacts"}) {
    EXPECT_EQ(track_colour(dom, key), "#4E5058") << key;
    dom.click(element_children(dom.node(*dom.find_by_key("perm-" + std::string(key)))).back()->id());
    // The same colour before and after the click shows that the click did not switch the row.
    EXPECT_EQ(track_colour(dom, key), "#4E5058") << key;
  }
  // The colour could stay the same while the state changed, so the map is checked too.
  EXPECT_TRUE(PERMISSION_STATES.peek().empty());
}

TEST_F(Permissions, OnlyTheFourGrantedWordsCountAsOn) {
  // Covers the four accepted words, a refusal, and "Granted", whose capital makes it count as off.
  // "bluetooth" has no row in the section but is still looked up; "autostart" is left out to show
  // that an unknown key is off.
  PERMISSION_STATES.set({{"notifications", "granted"},
                         {"location", "authorized"},
                         {"camera", "ok"},
                         {"microphone", "Granted"},
                         {"contacts", "denied"},
                         {"bluetooth", "enabled"}});
  EXPECT_TRUE(permission_on("notifications"));
  EXPECT_TRUE(permission_on("location"));
  EXPECT_TRUE(permission_on("camera"));
  EXPECT_FALSE(permission_on("microphone"));
  EXPECT_FALSE(permission_on("contacts"));
  EXPECT_TRUE(permission_on("bluetooth"));
  EXPECT_FALSE(permission_on("autostart"));
}

// Wraps the call so that TestDom gets a component without arguments. The "<b>" in the label would
// vanish from the text if it were parsed as markup.
veltra::Element PhoneRow() {
  return private_field_row("<svg></svg>", "Phone <b>", "Nobody can see your phone number");
}

TEST(PrivateFieldRow, LabelAndNoteAreTextAndALockEndsTheRow) {
  TestDom dom(PhoneRow);
  EXPECT_TRUE(dom.find_by_text("Phone <b>")) << "shown as text, not markup";
  EXPECT_TRUE(dom.find_by_text("Nobody can see your phone number"));
  // The row is two parents above the node found by its label; a change in that nesting moves what
  // the checks below look at.
  const veltra::DomNode& row = *dom.node(*dom.find_by_text("Phone <b>")).parent()->parent();
  EXPECT_EQ(element_children(row).size(), 3u);
  EXPECT_NE(dom.html(element_children(row).back()->id()).find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace tavik::home_settings
