#include "src/ui/components/server_card/server_card.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/components/server_card/server_card_signal.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::components {
namespace {

using veltra::ElementId;
using veltra::testing::element_children;
using veltra::testing::TestDom;

wire::UserGroupRecord group_row(std::string id, std::string name, std::string bio) {
  wire::UserGroupRecord row;
  row.set_id(std::move(id));
  row.set_name(std::move(name));
  row.set_bio(std::move(bio));
  return row;
}

// The label follows the mode, so both words are tried. The second lookup is not checked: a card
// must be on show when this is called.
ElementId toggle(const TestDom& dom) {
  auto edit = dom.find_by_text("Edit");
  return edit ? *edit : *dom.find_by_text("Editing");
}
// The 22 px edit button beside a shown text.
std::optional<ElementId> pencil_beside(const TestDom& dom, std::string_view text) {
  // The text must be on the page, as neither lookup is checked. It sits in the row's first cell
  // and the button, when there is one, in the second.
  const veltra::DomNode& row = *dom.node(*dom.find_by_text(text)).parent();
  auto cells = element_children(row);
  // A row holding just its text has no button; this is how the tests see that edit mode is off.
  if (cells.size() < 2) return std::nullopt;
  return cells[1]->id();
}

class ServerCardTest : public ::testing::Test {
 protected:
  // The rows are written after the fresh start, and g1 comes first, so USER_GROUPS.at(0) is the
  // group most tests edit.
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    groups_api::USER_GROUPS.set(
        {group_row("g1", "Cats", "Cat people"), group_row("g2", "Dogs", "Dog people")});
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Writes the signal and nothing more. Before mounting that is enough; with a card already
  // mounted, settle the DOM afterwards.
  static void open(std::string group_id, std::string name, std::string photo = "") {
    SERVER_CARD.set(ServerCardTarget{std::move(group_id), std::move(name), std::move(photo)});
  }
  static bool shows_nothing(const TestDom& dom) { return element_children(dom.tree().root()).empty(); }
  static std::optional<ElementId> name_input(const TestDom& dom) {
    return dom.find_by_attribute("placeholder", "Channel name");
  }
  static std::optional<ElementId> description_box(const TestDom& dom) {
    return dom.find_by_attribute("placeholder", "Channel description");
  }
  // Sends the key event alone. It does not type: a test changes a field's text through dom.input.
  static void press(TestDom& dom, ElementId target, std::string key) {
    veltra::KeyboardData data;
    data.key = std::move(key);
    dom.fire(target, "keydown", data);
  }
  static void blur(TestDom& dom, ElementId target) { dom.fire(target, "blur", veltra::FocusData{}, false); }
};

TEST_F(ServerCardTest, OnlyAnOpenCardRendersAndOnlyTheBackdropClosesIt) {
  // Mounted while SERVER_CARD is empty, so that the same mount is seen going from nothing to a
  // card and back.
  TestDom dom(ServerCardOverlay);
  EXPECT_TRUE(shows_nothing(dom)) << "no backdrop either";

  open("g1", "Cats");
  dom.settle();
  // The overlay renders two siblings: the backdrop first, then the card fixed to the bottom edge.
  // The clicks below rely on that order.
  auto roots = element_children(dom.tree().root());
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(dom.style(roots[0]->id(), "z-index"), std::optional<std::string>("500"));
  EXPECT_EQ(dom.style(roots[1]->id(), "bottom"), std::optional<std::string>("0px"));

  // These texts lie in different parts of the card, the report and leave rows included; a click on
  // one must not get through to the backdrop's close handler.
  for (std::string_view inside : {"Cats", "Community", "Report Group", "Leave Server", "Unencrypted"}) {
    dom.click(*dom.find_by_text(inside));
    EXPECT_TRUE(SERVER_CARD.peek()) << inside;
  }
  // The card's own surface, not a child of it, must hold the click back as well.
  dom.click(roots[1]->id());
  EXPECT_TRUE(SERVER_CARD.peek());

  // The backdrop is looked up again, because the clicks before it may have rendered the overlay
  // anew.
  dom.click(element_children(dom.tree().root()).at(0)->id());
  EXPECT_FALSE(SERVER_CARD.peek());
  EXPECT_TRUE(shows_nothing(dom));
}

TEST_F(ServerCardTest, EditTogglesTheButtonsButNeverClosesAnOpenField) {
  open("g1", "Cats");
  TestDom dom(ServerCardOverlay);
  // Outside edit mode the texts have no buttons beside them.
  EXPECT_FALSE(pencil_beside(dom, "Cats"));
  dom.click(toggle(dom));
  // The button's whole text is its label followed by the "MOD" badge, hence "Editing" + "MOD".
  EXPECT_EQ(dom.text(toggle(dom)), "EditingMOD");
  EXPECT_EQ(dom.style(toggle(dom), "border"), std::optional<std::string>("1px solid var(--tc-accent)"));
  ASSERT_TRUE(pencil_beside(dom, "Cat people"));
  dom.click(*pencil_beside(dom, "Cats"));
  ASSERT_TRUE(name_input(dom));

  dom.click(toggle(dom));
  EXPECT_EQ(dom.style(toggle(dom), "border"), std::optional<std::string>("1px solid rgba(255,255,255,0.15)"));
  // Edit mode and the open field are separate states: leaving the mode takes the buttons away,
  // while the name input stays.
  EXPECT_FALSE(pencil_beside(dom, "Cat people"));
  EXPECT_TRUE(name_input(dom)) << "only Enter or the other field closes the input";
  // On and off once more; neither flip may close the input. Edit mode is off after these two
  // clicks.
  dom.click(toggle(dom));
  dom.click(toggle(dom));
  EXPECT_TRUE(name_input(dom));

  // Blur commits without closing.
  blur(dom, *name_input(dom));
  EXPECT_TRUE(name_input(dom));
  // Choosing the other field closes the first.
  dom.click(toggle(dom));
  // The toggle has just turned editing on again, so the description has its button back.
  dom.click(*pencil_beside(dom, "Cat people"));
  EXPECT_FALSE(name_input(dom));
  EXPECT_TRUE(description_box(dom));
}

TEST_F(ServerCardTest, EnterClosesTheNameButAddsALineToTheDescription) {
  open("g1", "Cats");
  TestDom dom(ServerCardOverlay);
  dom.click(toggle(dom));
  dom.click(*pencil_beside(dom, "Cat people"));
  const ElementId box = *description_box(dom);
  dom.input(box, "Line one\nLine two");
  // The line break is already in the value from dom.input; the key event shows that Enter neither
  // closes the box nor commits.
  press(dom, box, "Enter");
  ASSERT_TRUE(description_box(dom)) << "Enter is a line break here";
  // This account cannot save, so a commit would have put "Cat people" back. Finding the typed
  // lines proves that none took place.
  EXPECT_EQ(dom.property(*description_box(dom), "value"), std::optional<std::string>("Line one\nLine two"))
      << "and commits nothing";

  dom.click(*pencil_beside(dom, "Cats"));
  const ElementId input = *name_input(dom);
  // A key other than Enter leaves the name input open.
  press(dom, input, "a");
  EXPECT_TRUE(name_input(dom));
  press(dom, input, "Enter");
  EXPECT_FALSE(name_input(dom));
  // With the input closed, the name is plain text on the page again.
  EXPECT_TRUE(dom.find_by_text("Cats"));
}

// Without "Manage channels" nothing is saved, so every commit (Enter in the
// name, any blur) shows the stored text again and the stored row keeps it.
TEST_F(ServerCardTest, ARefusedCommitPutsTheStoredTextBack) {
  open("g1", "Cats");
  TestDom dom(ServerCardOverlay);
  dom.click(toggle(dom));
  dom.click(*pencil_beside(dom, "Cats"));
  dom.input(*name_input(dom), "Lions");
  // Until a commit the input shows the typed draft, not the stored name.
  EXPECT_EQ(dom.property(*name_input(dom), "value"), std::optional<std::string>("Lions"));
  blur(dom, *name_input(dom));
  // A refused blur restores the stored name inside the input, which stays open; a refused Enter,
  // below, restores it and closes the input too.
  EXPECT_EQ(dom.property(*name_input(dom), "value"), std::optional<std::string>("Cats"));
  dom.input(*name_input(dom), "Tigers");
  press(dom, *name_input(dom), "Enter");
  EXPECT_TRUE(dom.find_by_text("Cats"));
  EXPECT_FALSE(dom.find_by_text("Tigers"));
  EXPECT_EQ(dom.text(toggle(dom)), "EditMOD") << "a name commit ends editing, saved or not";

  // The name commit ended edit mode, so it has to be turned on again before the description's
  // button exists.
  dom.click(toggle(dom));
  dom.click(*pencil_beside(dom, "Cat people"));
  dom.input(*description_box(dom), "Only lions");
  blur(dom, *description_box(dom));
  EXPECT_EQ(dom.property(*description_box(dom), "value"), std::optional<std::string>("Cat people"));

  // The card's texts alone would not show a wrong write, so the stored row is checked as well.
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Cats");
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).bio(), "Cat people");
}

// The signed-in account owns g1 here, so a name commit renames the group.
class ServerCardRename : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // The same row goes into the saved groups and into the signal the card reads, so both start
    // from "Cats".
    groups_api::save_user_groups({group_row("g1", "Cats", "Cat people")});
    groups_api::USER_GROUPS.set({group_row("g1", "Cats", "Cat people")});
    // The owner id has to be that of the account the base fixture signs in; ownership is what lets
    // the commit through here.
    group_members::record_group_owner_id("g1", "tavikaccountid7");
    // The service needs the group too, or it would have nothing to rename.
    stand_in().put_state(
        "groups/g1",
        {{"group_id", "g1"}, {"name", "Cats"}, {"searchable", false}, {"group_link_enabled", false}});
  }
  // The names sent for g1 so far, oldest first. The request goes out in a background task, so this
  // waits up to 20 seconds for the live tasks to end before it reads the log. A body without a
  // "name" throws and fails the test.
  std::vector<std::string> sent_names() const {
    EXPECT_TRUE(veltra::testing::run_until([] { return veltra::testing::live_task_count() == 0; },
                                           std::chrono::seconds(20)));
    std::vector<std::string> names;
    for (const auto& r : stand_in().requests("chat_api", "/v1/groups/g1")) {
      names.push_back(nlohmann::json::parse(r.at("body_text").get<std::string>()).at("name"));
    }
    return names;
  }
};

TEST_F(ServerCardRename, ANameCommitRenamesTheGroupAndLeavesEditMode) {
  SERVER_CARD.set(ServerCardTarget{"g1", "Cats", ""});
  TestDom dom(ServerCardOverlay);
  dom.click(toggle(dom));
  dom.click(*pencil_beside(dom, "Cats"));
  // Looked up at every use, since a commit can replace the input.
  auto input = [&dom] { return *dom.find_by_attribute("placeholder", "Channel name"); };
  dom.input(input(), "  Lions ");
  veltra::KeyboardData enter;
  enter.key = "Enter";
  dom.fire(input(), "keydown", enter);

  // Read before sent_names() waits for the tasks: the local row already has the new name, with "
  // Lions " trimmed to "Lions".
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Lions");
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).bio(), "Cat people") << "no bio is sent";
  EXPECT_TRUE(dom.find_by_text("Lions")) << "the stored, trimmed name";
  EXPECT_EQ(dom.text(toggle(dom)), "EditMOD");
  EXPECT_EQ(sent_names(), std::vector<std::string>{"Lions"});

  // A blur commits too; a blank name changes nothing but still ends editing.
  dom.click(toggle(dom));
  dom.click(*pencil_beside(dom, "Lions"));
  // Only blanks, so nothing is left after trimming and the stored "Lions" comes back into the
  // input.
  dom.input(input(), "   ");
  dom.fire(input(), "blur", veltra::FocusData{}, false);
  EXPECT_EQ(dom.property(input(), "value"), std::optional<std::string>("Lions"));
  EXPECT_EQ(dom.text(toggle(dom)), "EditMOD");
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Lions");
  // The log is cumulative: still one entry means that the blank name sent no request.
  EXPECT_EQ(sent_names(), std::vector<std::string>{"Lions"});
}

TEST_F(ServerCardTest, AnotherGroupsCardStartsFromItsOwnTexts) {
  open("g1", "Cats");
  TestDom dom(ServerCardOverlay);
  dom.click(toggle(dom));
  dom.click(*pencil_beside(dom, "Cats"));
  dom.input(*name_input(dom), "Half-typed name");

  // The target changes while the card is mounted, with a field open and a draft typed.
  open("g2", "Dogs");
  dom.settle();
  EXPECT_FALSE(name_input(dom)) << "the first card's open field stays with it";
  EXPECT_TRUE(dom.find_by_text("Dogs"));
  EXPECT_TRUE(dom.find_by_text("Dog people"));
  // The draft must not turn up anywhere in the new card, not even as an attribute.
  EXPECT_FALSE(dom.html().find("Half-typed name") != std::string::npos);
  EXPECT_TRUE(dom.find_by_text("Edit")) << "not editing";

  // The same group again keeps the mounted card's state.
  dom.click(toggle(dom));
  // Same id, different name: the card's state goes by the group id, so edit mode survives the
  // change.
  open("g2", "Dogs, renamed elsewhere");
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("Editing"));
}

TEST_F(ServerCardTest, LinkAndMemberCount) {
  open("g1", "Cats");
  TestDom dom(ServerCardOverlay);
  // g1 has neither a slug nor a count yet: the link row shows the waiting text and the count falls
  // back to 1.
  EXPECT_TRUE(dom.find_by_text("Group link is being prepared\u2026"));
  EXPECT_TRUE(dom.find_by_text("1 Members")) << "no singular form";

  // g1 gets a real slug, shown as the host, "/g/" and the slug; g2 gets an entry that is empty,
  // for the last part of the test.
  groups_api::SERVER_GROUP_URL_SLUGS.set({{"g1", "abcde12345"}, {"g2", ""}});
  groups_api::GROUP_MEMBER_COUNTS.set({{"g1", 42}});
  dom.settle();
  EXPECT_TRUE(dom.find_by_text(config::app_config().web_front.host + "/g/abcde12345"));
  EXPECT_TRUE(dom.find_by_text("42 Members"));

  // g2 is missing from the counts, so it shows 1 and not the 42 of the card before it.
  open("g2", "Dogs");
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("Group link is being prepared\u2026")) << "an empty slug is no slug";
  EXPECT_TRUE(dom.find_by_text("1 Members"));
}

TEST_F(ServerCardTest, TheStoredGroupPhotoWinsAndOnlySafeAddressesLoad) {
  struct Case {
    std::string stored;  // empty: no GROUP_PHOTOS entry
    std::string passed;
    std::optional<std::string> shown;
  };
  // The third case fixes the order: the stored address is chosen first and checked afterwards, so
  // a refused one gives the silhouette and does not fall back to the good passed address.
  const Case cases[] = {
      {"", "https://media.test/passed.png", "https://media.test/passed.png"},
      {"https://media.test/stored.png", "https://media.test/passed.png", "https://media.test/stored.png"},
      {"javascript:alert(1)", "https://media.test/passed.png", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    // An empty `stored` means a map without g1, not an entry with an empty address.
    groups_api::GROUP_PHOTOS.set(c.stored.empty() ? groups_api::GroupTextMap{}
                                                  : groups_api::GroupTextMap{{"g1", c.stored}});
    open("g1", "Cats", c.passed);
    TestDom dom(ServerCardOverlay);
    auto images = dom.tree().find_by_attribute("alt", "Avatar");
    if (!c.shown) {
      EXPECT_TRUE(images.empty()) << c.stored << " / " << c.passed;
      // The silhouette is recognised by one circle of its SVG markup; redrawing that icon means
      // changing this text.
      EXPECT_NE(dom.html().find("cx=\"18\" cy=\"15.5\" r=\"3\""), std::string::npos)
          << "the group silhouette instead";
    } else {
      ASSERT_EQ(images.size(), 1u) << c.stored << " / " << c.passed;
      EXPECT_EQ(*images[0]->attribute("src"), *c.shown);
      EXPECT_EQ(dom.style(images[0]->id(), "width"), std::optional<std::string>("60px"));
    }
  }
}

}  // namespace
}  // namespace tavik::components
