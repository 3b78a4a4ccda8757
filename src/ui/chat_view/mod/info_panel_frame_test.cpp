// The info panel inside the chat view: what leads out of it (the invite
// sheet, a mention in the composer, the group's own card in group-info mode)
// as the view wires it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/chat_view/group_info/group_settings_tasks.h"
#include "src/ui/chat_view/group_info/member_tasks.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using group_info::group_link_text;
using group_info::invite_add_running;
using testing::ChatViewProbe;
using testing::probed_state;
using veltra::testing::TestDom;

// The ids differ on purpose: the view shows the channel, while members, group rows and links are
// looked up under the group.
constexpr const char* kGroup = "grp-panel";
constexpr const char* kChannel = "chan-a";

// The sender is dropped for outgoing messages, so passing one along with `outgoing` has no effect.
// The default sender is not the account the fixture signs in as.
wire::ChatMessage message(std::uint32_t id, std::string text, bool outgoing = false,
                          std::string sender = "tavikaccountid21") {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_time("09:15");
  m.set_is_outgoing(outgoing);
  if (!outgoing) m.set_sender_id(std::move(sender));
  return m;
}

group_members::GroupMember member(std::string account, std::string username, std::string name) {
  group_members::GroupMember m;
  m.tavikaccountid = std::move(account);
  m.username = std::move(username);
  m.display_name = std::move(name);
  return m;
}

// With `group_info_mode` false the panel starts closed and a test opens it through open().
ChatViewProps group_props(bool group_info_mode = false) {
  ChatViewProps p;
  p.chat_id = kChannel;
  p.title = "general";
  p.group_id = kGroup;
  p.is_group = true;
  p.open_group_info = group_info_mode;
  return p;
}

// Tests fill the global signals first, then call mount(), then open(). dom() and s() dereference
// what mounting sets up, so neither may be used earlier.
class InfoPanelInTheView : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid7", "token");
  }
  // The tree goes first, so nothing is mounted any more when the state it works on is released.
  void TearDown() override {
    dom_.reset();
    probed_state.reset();
    // Requests the panel started (member and profile fetches) may still wait
    // on the stand-in; none may run on into the next test.
    veltra::end_all_tasks();
    app_client_store::testing::start_fresh_account();
  }

  void mount(ChatViewProps p) {
    dom_.emplace(ChatViewProbe, std::move(p));
    dom().settle();
  }
  // Raises the panel's flag directly instead of clicking through the header. The message list is
  // replaced whole, so a call without arguments leaves it empty.
  void open(std::vector<wire::ChatMessage> messages = {}) {
    s().messages.set(ChatMessageList{chat_local::SharedMessages(std::move(messages))});
    s().group_info_open.set(true);
    dom().settle();
  }
  TestDom& dom() { return *dom_; }
  const ChatViewState& s() { return *probed_state; }
  // Empty when nothing matches, so the result also serves as a check for absence.
  std::optional<veltra::ElementId> find(std::string_view test_id) {
    return dom().find_by_attribute("data-app-test", test_id);
  }
  // Returns right after the click, since the ids collected before it may be stale once the view
  // updates. An unknown label marks the test as failed but does not stop it.
  void click_tab(std::string_view label) {
    for (auto id : dom().find_all_by_attribute("data-app-test", "info-tab"))
      if (dom().attribute(id, "data-tab") == label) {
        dom().click(id);
        return;
      }
    ADD_FAILURE() << label;
  }

  // Optional so that the view is built in mount(), after the test has prepared the global signals.
  std::optional<TestDom> dom_;
};

// Leaves out open(), so the panel can be open only because of the props.
TEST_F(InfoPanelInTheView, GroupInfoModeStartsOpenOnTheGroupCard) {
  mount(group_props(true));
  EXPECT_TRUE(s().group_info_open.peek()) << "the standalone screen starts open";
  EXPECT_TRUE(find("group-info-card"));
}

TEST_F(InfoPanelInTheView, ACardsNameMentionsTheSenderInTheComposer) {
  // The id matches message()'s default sender, which is how the card gets the name Blake; the
  // username is left empty.
  group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid21", "", "Blake")}}});
  mount(group_props());
  // Both texts contain "beans", so the search yields two cards: index 0 from Blake, index 1 the
  // account's own.
  open({message(1, "beans"), message(2, "beans are up", true)});
  dom().input(*find("info-search-input"), "beans");
  click_tab("Messages");
  // The own card is clicked first, while the composer is still empty, so any text it added would
  // show.
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(1));  // the own card
  EXPECT_EQ(s().composer.composer_text.peek(), "");
  // Cards are looked up again for each click, as the first click changes the view. Each one
  // appends "@Blake " with its trailing space, which gives "@Blake @Blake ".
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(0));
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(0));
  EXPECT_EQ(s().composer.composer_text.peek(), "@Blake @Blake ") << "two clicks, two mentions";
  EXPECT_TRUE(s().composer.composer_has_text.peek());
  EXPECT_TRUE(s().composer_focus.peek());
}

class InviteSheet : public InfoPanelInTheView {
 protected:
  void SetUp() override {
    // The base must run first: it starts the fresh account that the group row and slug are then
    // added to.
    InfoPanelInTheView::SetUp();
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Garden Club");
    groups_api::USER_GROUPS.set({row});
    groups_api::SERVER_GROUP_URL_SLUGS.set({{kGroup, "gardenclub"}});
  }
  // Edits a copy and sets the whole list, so the change goes through the signal. It relies on the
  // row that SetUp stored at index 0.
  void link(bool on) {
    auto rows = groups_api::USER_GROUPS.peek();
    rows[0].set_group_link_enabled(on);
    groups_api::USER_GROUPS.set(rows);
  }
};

TEST_F(InviteSheet, LinkOffHasNoCopyAndAMemberIsGreyed) {
  // Three ids go in and two rows come out: 21 can be invited, 22 is already a member and greyed,
  // and the last does not parse.
  friend_state::ACCEPTED_FRIENDS.set({"tavikaccountid21", "tavikaccountid22", "not-an-id"});
  group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid22", "", "Casey")}}});
  link(false);
  mount(group_props());
  open();
  dom().click(*find("invite-people"));
  ASSERT_TRUE(dom().find_by_id("app-invite-modal-root"));
  EXPECT_FALSE(find("invite-copy-link"));
  EXPECT_TRUE(find("invite-link-off"));
  EXPECT_TRUE(dom().find_by_text(
      "Tap a friend below to invite them. Only invited members can join while the group link is off."));
  const auto rows = dom().find_all_by_attribute("data-app-test", "invite-friend");
  // An ASSERT, because the lines below index rows[0] and rows[1].
  ASSERT_EQ(rows.size(), 2u) << "an id that does not parse is no friend row";
  EXPECT_EQ(dom().style(rows[0], "opacity"), "1");
  EXPECT_EQ(dom().style(rows[1], "opacity"), "0.45");
  EXPECT_NE(dom().text(rows[1]).find("In group"), std::string::npos);
  dom().click(rows[1]);
  EXPECT_FALSE(invite_add_running(kGroup, "tavikaccountid22")) << "a member's row adds nothing";
  dom().click(*find("invite-close"));
  EXPECT_FALSE(dom().find_by_id("app-invite-modal-root"));
}

// Sets no friends, so the sheet shows its empty text, whose wording depends on whether the link is
// on.
TEST_F(InviteSheet, NoFriendsAndCopyLinkShowsCopiedForAMoment) {
  link(true);
  mount(group_props());
  open();
  dom().click(*find("invite-people"));
  EXPECT_EQ(dom().text(*find("invite-empty")),
            "No friends to invite yet. Share the group link below instead.");
  EXPECT_EQ(dom().text(*find("invite-link")), group_link_text(kGroup));
  EXPECT_TRUE(group_link_text(kGroup).ends_with("/g/gardenclub"));
  EXPECT_EQ(group_link_text(kGroup).find("://"), std::string::npos);
  dom().click(*find("invite-copy-link"));
  EXPECT_FALSE(dom().find_by_id("app-invite-modal-root"));
  EXPECT_EQ(dom().clipboard().text(), "https://" + group_link_text(kGroup));
  EXPECT_TRUE(dom().find_by_text("Copied!"));
  // Pins the moment from both sides: still shown at 1399, gone at 1399 + 1 = 1400.
  dom().advance(1399);
  EXPECT_TRUE(s().copied.peek());
  dom().advance(1);
  EXPECT_FALSE(s().copied.peek());
  EXPECT_FALSE(dom().find_by_text("Copied!"));

  // Copying closed the sheet, so it is reopened through its state signal, this time with the link
  // off. The hint to share the link must then be missing from the text.
  link(false);
  s().group_info.invite_group.set(std::string(kGroup));
  dom().settle();
  EXPECT_EQ(dom().text(*find("invite-empty")), "No friends to invite yet.");
}

}  // namespace
}  // namespace tavik::chat_view
