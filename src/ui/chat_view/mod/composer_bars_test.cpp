// The two bars above the composer and the attach popup's layer: the GIF
// bar's tags, both bars at once with the reply bar first, the reply bar's
// close, and a popup that only exists while the user may post.

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::probed_state;
using veltra::testing::TestDom;

// Each test signs in as tavikaccountid1 on a fresh account and mounts ChatViewProbe with props().
// It then writes the composer's signals through probed_state, so no typing or picking is needed.
// The mount has to come before the first use of probed_state, and dom.settle() between such a
// write and a query of the markup. Clicks go through the rendered elements, and their effect is
// read back from the signals with peek().
class ComposerBars : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid1");
  }
  void TearDown() override {
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }
  static ChatViewProps props(std::string chat_id = "app-dm:tavikaccountid1-tavikaccountid7",
                             bool group = false) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Seven";
    p.is_group = group;
    if (group) p.group_id = p.chat_id;
    return p;
  }
};

TEST_F(ComposerBars, BothBarsShowReplyFirstAndTheGifBarNamesItsTags) {
  TestDom dom(testing::ChatViewProbe, props());
  GifSelection gif;
  gif.title = "cat falls";
  gif.url = "https://media.example/g.gif";
  gif.texts = {"funny", "cat"};
  probed_state->composer.pending_gif.set(gif);
  probed_state->composer.reply_target.set("Seven: hi there");
  probed_state->composer.reply_target_id.set(ReplyTargetId{std::uint64_t{900}});
  dom.settle();
  const auto gif_bar = dom.find_by_attribute("data-app-test", "gif-bar");
  const auto reply_bar = dom.find_by_attribute("data-app-test", "reply-bar");
  ASSERT_TRUE(gif_bar && reply_bar);
  EXPECT_NE(dom.text(*gif_bar).find("GIF attachment - #funny #cat"), std::string::npos);
  // The label and the target's text run together because text() joins them without a separator.
  EXPECT_EQ(dom.text(*reply_bar), "ReplySeven: hi there");
  const std::string html = dom.html();
  // Both bars were found above, so the two offsets in the markup give their order.
  EXPECT_LT(html.find("data-app-test=\"reply-bar\""), html.find("data-app-test=\"gif-bar\""));

  // Closing has to clear the text and the id together, and must leave the pending GIF alone.
  dom.click(*dom.find_by_attribute("data-app-test", "reply-bar-close"));
  EXPECT_FALSE(probed_state->composer.reply_target.peek());
  EXPECT_FALSE(probed_state->composer.reply_target_id.peek());
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "reply-bar"));
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "gif-bar"));
}

TEST_F(ComposerBars, ARestrictionRemovesTheAttachPopupUntilPostingIsAllowedAgain) {
  // Membership, the "Agreed" role and the cleared stale entry are in place before the mount, so
  // posting is already allowed when the popup's flag is set.
  groups_api::SERVER_GROUP_IDS.set({"g1"});
  group_members::set_member_roles_local("g1", "tavikaccountid1", {"Agreed"});
  (*channel_service::MEMBER_ROLES_STALE)["g1"] = false;
  TestDom dom(testing::ChatViewProbe, props("g1", true));
  probed_state->composer.attach_menu_open.set(true);
  dom.settle();
  ASSERT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));

  // attach_menu_open is not touched here, so the popup can only vanish because posting is refused.
  groups_api::SERVER_GROUP_IDS.set({});
  groups_api::SERVER_GROUPS_LOADED.set(true);  // no longer a member: post kind 1
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "attach-menu"));

  groups_api::SERVER_GROUP_IDS.set({"g1"});
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop")) << "the flag is still set";
  // Unlike the restriction, a click on the backdrop clears the flag itself.
  dom.click(*dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(probed_state->composer.attach_menu_open.peek());
}

}  // namespace
}  // namespace tavik::chat_view
