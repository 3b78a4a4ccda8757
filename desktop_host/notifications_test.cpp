#include "desktop_host/notifications.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::desktop_host {
namespace {

using store::HomeEventRecord;

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  HomeEventRecord show(std::string_view text, std::optional<std::string> name = std::nullopt,
                       std::optional<std::string> uid = std::nullopt) {
    return notifier_.show(feed_, text, std::move(name), std::move(uid));
  }
  std::vector<std::uint32_t> posted_ids() const {
    std::vector<std::uint32_t> ids;
    for (const auto& p : posted_) ids.push_back(p.id);
    return ids;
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
  std::vector<HomeEventRecord> events_;
  HomeFeed feed_{[this] { return events_; },
                 [this](std::vector<HomeEventRecord> events) { events_ = std::move(events); }};
  std::vector<PostedNotification> posted_;
  bool in_front_ = false;
  DesktopNotifier notifier_{[this](const PostedNotification& p) { posted_.push_back(p); },
                            [this] { return in_front_; }};
};

TEST_F(NotificationsTest, RecordsTheEventAndPostsIt) {
  HomeEventRecord record = show("  Ana accepted your friend request  ", " Ana ", "tavikaccountid7");
  EXPECT_EQ(record.id(), 1u);  // an empty feed
  EXPECT_EQ(record.text(), "  Ana accepted your friend request  ");
  EXPECT_EQ(record.recipient_name(), " Ana ");
  EXPECT_EQ(record.recipient_uid(), "tavikaccountid7");
  EXPECT_FALSE(record.has_source_chat_id());
  EXPECT_FALSE(record.has_source_message_id());
  EXPECT_EQ(record.created_at(), 1'767'225'600);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(stored_ids(), std::vector<std::uint32_t>{1});
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].app_name, "Tavik Chat");
  EXPECT_EQ(posted_[0].title, "Ana");
  EXPECT_EQ(posted_[0].body, "Ana accepted your friend request");
}

TEST_F(NotificationsTest, TheNewIdFollowsTheHighestInTheFeed) {
  HomeEventRecord old;
  old.set_id(41);
  HomeEventRecord older;
  older.set_id(7);
  events_ = {old, older};
  EXPECT_EQ(show("x").id(), 42u);
}

TEST_F(NotificationsTest, TitleAndBodyRules) {
  show("hello", "   ");
  show("hello");
  show("   \n");  // recorded, not shown
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_EQ(posted_[0].title, "Tavik Chat");
  EXPECT_EQ(posted_[1].title, "Tavik Chat");
  EXPECT_EQ(stored_ids(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(NotificationsTest, NothingIsShownWhileTheWindowIsInFront) {
  in_front_ = true;
  show("hello", "Ana");
  EXPECT_TRUE(posted_.empty());
  EXPECT_EQ(stored_ids(), std::vector<std::uint32_t>{1});
}

TEST_F(NotificationsTest, NotificationsLessThanFourSecondsApartShareAnId) {
  show("a");
  clock_.advance(1'000);
  show("b");
  clock_.advance(3'999);  // 3,999 ms after the previous one
  show("c");
  clock_.advance(5'000);
  show("d");
  clock_.advance(4'000);
  show("e");
  EXPECT_EQ(posted_ids(), (std::vector<std::uint32_t>{2, 2, 2, 3, 4}));
}

TEST_F(NotificationsTest, AClockThatWentBackKeepsTheId) {
  show("a");
  clock_.set_wall_clock(1'000'000);
  show("b");
  clock_.set_wall_clock(-5);  // before 1970: time 0
  show("c");
  EXPECT_EQ(posted_ids(), (std::vector<std::uint32_t>{2, 2, 2}));
}

TEST_F(NotificationsTest, TheFeedKeepsTheNewest2000) {
  std::vector<HomeEventRecord> events(2'000);
  for (std::uint32_t i = 0; i < events.size(); ++i) events[i].set_id(i + 1);
  events_ = events;
  show("the 2,001st");
  ASSERT_EQ(events_.size(), 2'000u);
  EXPECT_EQ(events_.front().id(), 2u);
  EXPECT_EQ(events_.back().id(), 2'001u);
  EXPECT_EQ(stored_ids().size(), 2'000u);
}

TEST(NotificationIds, NeverUseZero) {
  NotificationIds ids(std::numeric_limits<std::uint32_t>::max() - 1);
  EXPECT_EQ(ids.next(10'000), std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(ids.next(20'000), 1u);  // not 0
  EXPECT_EQ(ids.next(21'000), 1u);
  EXPECT_EQ(ids.next(30'000), 2u);
}

}  // namespace
}  // namespace tavik::desktop_host
