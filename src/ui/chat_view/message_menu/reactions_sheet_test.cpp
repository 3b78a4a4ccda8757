// The reactions sheet: groups from the shared reaction-users map with the
// user's own reaction as "__self__", the clamped tab, the count label, and
// rows that open a contact card only for an account.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/chat_view/message_menu/reactions_sheet.h"
#include "src/ui/chat_view/message_menu/testing/message_menu_probe.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::probed_menu;
using testing::probed_props;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

// Each input emoji covers one case: 😂 lists an account twice, 👍 holds just the user's id and
// becomes "__self__", 🔥 has nobody and is dropped, and 🎉 is known from the own list alone. The
// result follows the byte order of the emojis: 🎉, 👍, 😂.
TEST(ReactionGroups, SortedGroupsWithTheUserAsSelf) {
  const api::ReactionMap indexed = {{"😂", {"tavikaccountid9", "tavikaccountid3", "tavikaccountid9"}},
                                    {"👍", {"tavikaccountid1"}},
                                    {"🔥", {}}};
  EXPECT_EQ(reaction_groups(indexed, {"👍", "🎉"}, kOwn),
            (std::vector<ReactionGroup>{
                {"🎉", {"__self__"}}, {"👍", {"__self__"}}, {"😂", {"tavikaccountid3", "tavikaccountid9"}}}));
  EXPECT_TRUE(reaction_groups({}, {}, kOwn).empty());

  EXPECT_EQ(shown_reaction_tab(0, 3), 0u);
  EXPECT_EQ(shown_reaction_tab(5, 2), 1u) << "clamped to the last group";
  EXPECT_EQ(shown_reaction_tab(5, 0), 0u);
  EXPECT_EQ(reaction_count_label(1), "1 reaction");
  EXPECT_EQ(reaction_count_label(3), "3 reactions");
  EXPECT_EQ(reaction_count_label(0), "0 reactions");
}

// Kept outside the fixture since the callback in the static `props()` captures nothing; SetUp
// clears it so calls do not carry over between tests.
std::vector<std::tuple<std::string, std::string, bool>> opened;

// Drives the sheet through the probe: a test builds the TestDom first, since that render fills
// `probed_menu` and `probed_props`, and then calls `open`, which writes through both.
class ReactionsSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
    opened.clear();
  }
  void TearDown() override {
    probed_menu.reset();
    probed_props.reset();
    app_client_store::testing::start_fresh_account();
  }
  static testing::MessageMenuProbeProps props() {
    testing::MessageMenuProbeProps p;
    p.chat_id = kDm;
    p.title = "Seven";
    p.on_open_contact = [](std::string id, std::string name, bool own_controls) {
      opened.emplace_back(id, name, own_controls);
    };
    return p;
  }
  static void open(TestDom& dom) {
    std::vector<wire::ChatMessage> list(1);
    // Row id 1 is what `reactions_target` names, while server id 900 is what the index and the
    // own-reaction list are searched by; an index entry under 1 would not be found.
    list[0].set_id(1);
    list[0].set_server_message_id(900);
    probed_props->conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(list))});
    probed_menu->reactions_target.set(ReactionsTarget{.message_id = 1, .sender_name = "Seven"});
    dom.settle();
  }
  // Replaces the whole shared index with one entry for the opened message; call `dom.settle()`
  // afterwards when a sheet is already drawn.
  static void index(api::ReactionMap reactions) {
    api::ReactionIndex all;
    all[{kDm, 900}] = std::move(reactions);
    api::REACTION_INDEX.set(std::move(all));
  }
  // Call it only while a group is shown: the empty sheet has no header to dereference.
  static std::string header(TestDom& dom) {
    return dom.text(*dom.find_by_attribute("data-reactions-header", "1"));
  }
  // Counts rows for these ids only, so a test using another account must add its id here.
  static std::size_t rows(TestDom& dom) {
    std::size_t n = 0;
    for (const auto& id : {"tavikaccountid3", "tavikaccountid4", "tavikaccountid5", "__self__", "not-an-id"})
      n += dom.find_all_by_attribute("data-reactor", id).size();
    return n;
  }
};

TEST_F(ReactionsSheet, CountsAndTabsFollowTheMapAsItChanges) {
  index({{"👍", {"tavikaccountid3", "tavikaccountid4", "tavikaccountid5"}}});
  TestDom dom(testing::MessageMenuProbe, props());
  open(dom);
  EXPECT_EQ(header(dom), "3 reactions");
  EXPECT_EQ(rows(dom), 3u);

  // 👍 sorts before 😂, so position 1 is 😂 with its single account.
  index({{"😂", {"tavikaccountid3"}}, {"👍", {"tavikaccountid4"}}});
  probed_menu->reactions_tab.set(1);
  dom.settle();
  ASSERT_TRUE(dom.find_by_attribute("data-reaction-tab", "👍"));
  EXPECT_EQ(header(dom), "1 reaction");
  EXPECT_TRUE(dom.find_by_attribute("data-reactor", "tavikaccountid3")) << "tabs in emoji order: 👍, 😂";

  // The stored tab is still 1 with one group left, so the clamp gives 0.
  index({{"👍", {"tavikaccountid4"}}});  // the chosen group went
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-reactor", "tavikaccountid4")) << "the last group shows";

  index({});
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("No one has reacted to Seven's message yet."));
  EXPECT_FALSE(dom.find_by_attribute("data-reactions-header", "1"));
  dom.click(*dom.find_by_attribute("data-app-test", "reactions-close"));
  EXPECT_FALSE(probed_menu->reactions_target.peek());
}

// Two indexed accounts plus the user's stored reaction make three rows, one for each kind of tap:
// the user, a text that is no account id, and a real account. The last alone reaches `opened`.
TEST_F(ReactionsSheet, OnlyAnAccountRowOpensACard) {
  user_content::store_my_reactions(kDm, {{900, "👍"}});
  index({{"👍", {"tavikaccountid4", "not-an-id"}}});
  TestDom dom(testing::MessageMenuProbe, props());
  open(dom);
  ASSERT_EQ(rows(dom), 3u) << "the user's own reaction joins as a row";
  // Set to a real target first, so that the -1 below shows the row tap closed the menu.
  probed_menu->menu_target.set(1);
  dom.click(*dom.find_by_attribute("data-reactor", "__self__"));
  EXPECT_FALSE(probed_menu->reactions_target.peek());
  EXPECT_EQ(probed_menu->menu_target.peek(), -1);
  EXPECT_TRUE(opened.empty());

  // Each row tap closes the sheet, so it is opened again before the next.
  open(dom);
  dom.click(*dom.find_by_attribute("data-reactor", "not-an-id"));
  EXPECT_TRUE(opened.empty());

  open(dom);
  dom.click(*dom.find_by_attribute("data-reactor", "tavikaccountid4"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::get<0>(opened[0]), "tavikaccountid4");
  EXPECT_FALSE(std::get<2>(opened[0]));
}

}  // namespace
}  // namespace tavik::chat_view
