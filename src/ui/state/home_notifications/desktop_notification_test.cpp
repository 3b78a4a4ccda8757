#include "src/ui/state/home_notifications/desktop_notification.h"

#include <gtest/gtest.h>

#include <vector>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::home_notifications {
namespace {

using store::HomeEventRecord;

class DesktopNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::reset_store();
    veltra::reset_all_global_signals();
  }
  void TearDown() override {
    veltra::reset_all_global_signals();
    app_client_store::testing::reset_store();
  }

  static std::vector<std::uint32_t> stored_ids() {
    std::vector<std::uint32_t> ids;
    auto list = app_client_store::get_value<store::HomeEventRecordsList>(local_store::kHomeEventsKey);
    if (list) {
      for (const auto& e : list->entries()) ids.push_back(e.id());
    }
    return ids;
  }

  veltra::testing::VirtualClock clock_;
  veltra::testing::FakeNotifier desktop_;
};

TEST_F(DesktopNotificationTest, RecordsTheEventAndPostsIt) {
  HomeEventRecord record =
      show_desktop_notification("  Ana accepted your friend request  ", " Ana ", "tavikaccountid7");
  EXPECT_EQ(record.id(), 1u);  // an empty feed
  EXPECT_EQ(record.text(), "  Ana accepted your friend request  ");
  EXPECT_EQ(record.recipient_name(), " Ana ");
  EXPECT_EQ(record.recipient_uid(), "tavikaccountid7");
  EXPECT_FALSE(record.has_source_chat_id());
  EXPECT_FALSE(record.has_source_message_id());
  EXPECT_EQ(record.created_at(), 1'767'225'600);
  ASSERT_EQ(HOME_FEED_EVENTS.peek().size(), 1u);
  EXPECT_EQ(stored_ids(), std::vector<std::uint32_t>{1});
  EXPECT_EQ(
      desktop_.posted,
      (std::vector<veltra::Notification>{{.title = "Ana", .body = "Ana accepted your friend request"}}));
}

TEST_F(DesktopNotificationTest, ANoticeOfItsOwnIsPostedInPlaceOfTheNameAndText) {
  HomeEventRecord record =
      show_desktop_notification("Sent friend request to Ana.\nfrom Nearby", "Ana", "tavikaccountid7",
                                DesktopNotice{" Sent <b> ", " from Nearby "});
  EXPECT_EQ(record.text(), "Sent friend request to Ana.\nfrom Nearby") << "the feed keeps its own text";
  EXPECT_EQ(record.recipient_name(), "Ana");
  EXPECT_EQ(desktop_.posted,
            (std::vector<veltra::Notification>{{.title = "Sent <b>", .body = "from Nearby"}}));
  show_desktop_notification("text", "Ana", std::nullopt, DesktopNotice{" ", "body"});
  show_desktop_notification("text", "Ana", std::nullopt, DesktopNotice{"title", " "});
  ASSERT_EQ(desktop_.posted.size(), 2u) << "a blank body posts nothing";
  EXPECT_EQ(desktop_.posted[1].title, "Tavik Chat");
}

TEST_F(DesktopNotificationTest, TheNewIdFollowsTheHighestInTheStoredFeed) {
  store::HomeEventRecordsList stored;
  stored.add_entries()->set_id(41);
  stored.add_entries()->set_id(7);
  app_client_store::set_value(local_store::kHomeEventsKey, stored);
  veltra::reset_all_global_signals();  // the feed reads the store anew
  EXPECT_EQ(show_desktop_notification("x", std::nullopt, std::nullopt).id(), 42u);
  EXPECT_EQ(stored_ids(), (std::vector<std::uint32_t>{41, 7, 42}));
}

TEST_F(DesktopNotificationTest, TitleAndBodyRules) {
  show_desktop_notification("hello", "   ", std::nullopt);
  show_desktop_notification("hello", std::nullopt, std::nullopt);
  show_desktop_notification("   \n", "Ana", std::nullopt);  // recorded, not shown
  ASSERT_EQ(desktop_.posted.size(), 2u);
  EXPECT_EQ(desktop_.posted[0].title, "Tavik Chat");
  EXPECT_EQ(desktop_.posted[1].title, "Tavik Chat");
  EXPECT_EQ(stored_ids(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(DesktopNotificationTest, NothingIsPostedWhileTheWindowIsInFront) {
  desktop_.in_front = true;
  show_desktop_notification("hello", "Ana", std::nullopt);
  EXPECT_TRUE(desktop_.posted.empty());
  EXPECT_EQ(stored_ids(), std::vector<std::uint32_t>{1});
}

// With this device's push switch off the feed still takes the event, but the
// desktop hears nothing until the switch is on again.
TEST_F(DesktopNotificationTest, NothingIsPostedWhilePushIsOff) {
  ui_flags::push_permission_request(false);
  show_desktop_notification("Ana sent you a friend request", "Ana", std::nullopt);
  EXPECT_TRUE(desktop_.posted.empty());
  EXPECT_EQ(stored_ids(), std::vector<std::uint32_t>{1});
  ui_flags::push_permission_request(true);
  show_desktop_notification("Ana accepted your friend request", "Ana", std::nullopt);
  ASSERT_EQ(desktop_.posted.size(), 1u);
  EXPECT_EQ(desktop_.posted[0].body, "Ana accepted your friend request");
}

TEST_F(DesktopNotificationTest, TheFeedKeepsTheNewest2000) {
  std::vector<HomeEventRecord> events(2'000);
  for (std::uint32_t i = 0; i < events.size(); ++i) events[i].set_id(i + 1);
  HOME_FEED_EVENTS.set(events);
  show_desktop_notification("the 2,001st", std::nullopt, std::nullopt);
  ASSERT_EQ(HOME_FEED_EVENTS.peek().size(), 2'000u);
  EXPECT_EQ(HOME_FEED_EVENTS.peek().front().id(), 2u);
  EXPECT_EQ(HOME_FEED_EVENTS.peek().back().id(), 2'001u);
  EXPECT_EQ(stored_ids().size(), 2'000u);
}

}  // namespace
}  // namespace tavik::home_notifications
