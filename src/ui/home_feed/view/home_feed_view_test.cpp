/*
 * Mounts HomeFeed in a TestDom and checks both what the page shows and what clicks leave in the
 * state. Tests fill the stores through the feed fixture, mount the feed, then click or set signals
 * and call settle so that pending work runs before the next check. The stores and hooks are
 * global, so the fixture class resets them around each test. Scripts sent to the page are read
 * from the document, and the test answers them itself.
 */
#include "src/ui/home_feed/view/home_feed_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/home_feed/home_feed_hooks.h"
#include "src/ui/home_feed/testing/feed_fixture.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::home_feed {
namespace {

using namespace testing;
using veltra::testing::TestDom;

// The part after the last '-' is the id whose profile SetUp caches, which is why the lines call
// this peer Dee.
const std::string kDeeChat = "app-dm:tavikaccountid1-tavikaccountid2";

class HomeFeedView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, because the sign-in and the cached profile below have to be written into the
    // fresh account.
    app_client_store::testing::start_fresh_account();
    install_home_feed_hooks({});
    app_switches::install_user_state_push([this] { ++pushes_; });
    sign_in(kOwn, "me_user");
    cache_profile("tavikaccountid2", "Dee", "dee");
  }
  void TearDown() override {
    // The hook from SetUp holds `this`. It is removed before the reset, so no later push can reach
    // a fixture that is gone.
    app_switches::install_user_state_push({});
    app_client_store::testing::start_fresh_account();
  }
  // User-state pushes counted since the fixture was made or since a test set it back to 0.
  int pushes_ = 0;
};

// Tags typed into a message must arrive escaped. The search for "<svg" shows that real markup does
// appear in the same html, so the missing "<b>" is not just an empty page.
TEST_F(HomeFeedView, MessageTextIsTextAndOnlyTheGearIsMarkup) {
  save_chat(kDeeChat, {in(1, "<img src=x onerror=alert(1)><b>bold</b>", now_s() - 5, "tavikaccountid2")});
  TestDom dom(HomeFeed, {});
  EXPECT_TRUE(dom.find_by_id("screen-home-feed"));
  const std::string html = dom.html();
  EXPECT_EQ(html.find("<img"), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;bold&lt;/b&gt;"), std::string::npos) << html;
  EXPECT_NE(html.find("<svg"), std::string::npos) << "the gear icon";
}

TEST_F(HomeFeedView, TheGearOpensSettingsOrRefusesInLawEnforcementMode) {
  TestDom dom(HomeFeed, {});
  le_mode::LE_SESSION_ACTIVE.set(true);
  dom.settle();
  dom.click(*dom.find_by_id("home-settings-gear"));
  EXPECT_FALSE(ui_flags::HOME_SETTINGS_OPEN.peek());
  // The refusal reaches the user through a script, so its wording is looked for in the source of
  // the last one sent.
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
            std::string::npos);

  le_mode::LE_SESSION_ACTIVE.set(false);
  dom.settle();
  dom.click(*dom.find_by_id("home-settings-gear"));
  EXPECT_TRUE(ui_flags::HOME_SETTINGS_OPEN.peek());
}

// One message in each direction makes the filter visible: the outgoing view must drop "theirs",
// and the incoming pill must bring it back.
TEST_F(HomeFeedView, PillsSwitchToTheOutgoingViewOnlyWhileTheTabIsOn) {
  save_chat(kDeeChat, {own(1, "mine", now_s() - 9), in(2, "theirs", now_s() - 5, "tavikaccountid2")});
  TestDom dom(HomeFeed, {});
  EXPECT_FALSE(dom.find_by_id("home-pill-outgoing"));
  app_switches::OCD_OUTGOING_TAB.set(true);
  dom.settle();
  dom.click(*dom.find_by_id("home-pill-outgoing"));
  EXPECT_TRUE(dom.find_by_text("You messaged Dee"));
  EXPECT_TRUE(dom.find_by_text("mine"));
  EXPECT_FALSE(dom.find_by_text("theirs"));
  dom.click(*dom.find_by_id("home-pill-incoming"));
  EXPECT_TRUE(dom.find_by_text("Dee direct messaged you"));
  EXPECT_TRUE(dom.find_by_text("theirs"));
}

TEST_F(HomeFeedView, ALineOpensItsChatFromHomeAndKeepsTheScrollOffset) {
  // The server id 41 is what the line passes on as its message number, and it comes back as the
  // focus at the end.
  save_chat(kDeeChat, {in(1, "open me", now_s() - 5, "tavikaccountid2", 41)});
  std::optional<chat_list::ChatListEntry> opened;
  HomeFeedProps props;
  std::optional<std::uint64_t> focus;
  // Plays the shell's part by passing the line's data to the real handler. The locals captured by
  // reference are declared before `dom`, so they outlive it.
  props.callbacks.on_open_listed_chat = [&](std::string entry_id, std::optional<std::int64_t> number) {
    open_listed_chat_alt_handler(entry_id, number,
                                 [&](chat_list::ChatListEntry e, std::optional<std::uint64_t> f) {
                                   opened = std::move(e);
                                   focus = f;
                                 });
  };
  TestDom dom(HomeFeed, props);
  ASSERT_TRUE(dom.find_by_text("open me"));
  const auto jump = dom.find_by_attribute("data-jump", "1");  // the line's jump icon
  ASSERT_TRUE(jump);
  dom.click(*jump);
  dom.settle();
  // The offset is read while the feed is still shown: the chat opens after.
  EXPECT_FALSE(opened) << "the chat opened before the feed's offset was read";
  auto script = dom.document().last();
  ASSERT_TRUE(script);
  EXPECT_NE(script->source().find("chat-messages-scroll"), std::string::npos);
  // Answers as the page would with its scrollTop, which lets the waiting save finish and the chat
  // open.
  script->page_send("812.5");
  dom.settle();
  EXPECT_EQ(home_scroll::load_home_scroll_return(), 812.5);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->id, kDeeChat);
  EXPECT_EQ(focus, std::optional<std::uint64_t>(41)) << "the chat opens on the line's message";
  EXPECT_TRUE(ui_flags::CHAT_OPENED_FROM_HOME.peek());
}

TEST_F(HomeFeedView, FriendRequestSourcesAreRecordedAfterRenderAndPushedOnlyWhenAdded) {
  // Two incoming requests, one of them already handled: only "newfriend" may get a source.
  friend_state::PendingFriendRequest open;
  open.set_name("newfriend");
  friend_state::PendingFriendRequest handled;
  handled.set_name("oldfriend");
  friend_state::INCOMING_REQUEST_LIST.set({open, handled});
  friend_state::HANDLED_FRIEND_REQUESTS.set({"oldfriend"});
  contacts::record_contact_source("tavikaccountid7", "chats_list");
  // Cleared after the setup, so a push caused by recording the source above is not counted and the
  // 1 expected below comes from the mount.
  pushes_ = 0;

  TestDom dom(HomeFeed, {});
  EXPECT_EQ(contacts::contact_source_for("newfriend"), "friend_request");
  EXPECT_EQ(contacts::contact_source_for("oldfriend"), std::nullopt);
  EXPECT_EQ(pushes_, 1);

  // Another render with nothing new records nothing and pushes nothing.
  ui_flags::HOME_OUTGOING_VIEW.set(true);
  // "newfriend" is still in the list but already has its source, so the count has to stay at 1.
  friend_state::INCOMING_REQUEST_LIST.set({open});
  dom.settle();
  EXPECT_EQ(pushes_, 1);
}

}  // namespace
}  // namespace tavik::home_feed
