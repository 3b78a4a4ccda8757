#include "desktop_host/notifications.h"

#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "desktop_host/host_log.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::desktop_host {
namespace {

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  void post(std::string body) { notifications_.post({.title = "Ana", .body = std::move(body)}); }
  std::vector<std::uint32_t> posted_ids() const {
    std::vector<std::uint32_t> ids;
    for (const auto& p : posted_) ids.push_back(p.id);
    return ids;
  }

  std::vector<std::uint32_t> replaced_ids() const {
    std::vector<std::uint32_t> ids;
    for (const auto& p : posted_) ids.push_back(p.replaces);
    return ids;
  }

  veltra::testing::VirtualClock clock_;
  std::vector<PostedNotification> posted_;
  bool in_front_ = false;
  // The service's own numbering, shared with other programs: far from ours.
  std::uint32_t next_service_id_ = 700;
  bool service_up_ = true;
  DesktopNotifications notifications_{[this](const PostedNotification& p) -> std::uint32_t {
                                        posted_.push_back(p);
                                        if (!service_up_) return 0;
                                        return p.replaces != 0 ? p.replaces : next_service_id_++;
                                      },
                                      [this] { return in_front_; }};
};

TEST_F(DesktopNotificationsTest, PostsUnderTheApplicationsName) {
  post("Ana accepted your friend request");
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0], (PostedNotification{"Tavik Chat", "Ana", "Ana accepted your friend request", 2, 0}));
  EXPECT_FALSE(notifications_.window_in_front());
  in_front_ = true;
  EXPECT_TRUE(notifications_.window_in_front());
}

TEST_F(DesktopNotificationsTest, NotificationsLessThanFourSecondsApartShareAnId) {
  post("a");
  clock_.advance(1'000);
  post("b");
  clock_.advance(3'999);  // 3,999 ms after the previous one
  post("c");
  clock_.advance(5'000);
  post("d");
  clock_.advance(4'000);
  post("e");
  EXPECT_EQ(posted_ids(), (std::vector<std::uint32_t>{2, 2, 2, 3, 4}));
  // Replacements name the service's id of our own earlier notification.
  EXPECT_EQ(replaced_ids(), (std::vector<std::uint32_t>{0, 700, 700, 0, 0}));
}

TEST_F(DesktopNotificationsTest, OurCounterIsNeverHandedToTheServiceAsAnIdToReplace) {
  // Our id 2 may be another program's notification at the service.
  next_service_id_ = 2;
  post("a");  // ours 2, the service's 2
  clock_.advance(5'000);
  next_service_id_ = 40;
  post("b");  // ours 3: new, not a replacement of the service's 3
  clock_.advance(1'000);
  post("c");  // replaces the service's 40
  EXPECT_EQ(posted_ids(), (std::vector<std::uint32_t>{2, 3, 3}));
  EXPECT_EQ(replaced_ids(), (std::vector<std::uint32_t>{0, 0, 40}));
}

TEST_F(DesktopNotificationsTest, ANotificationNotShownIsNotReplacedLater) {
  service_up_ = false;
  post("a");
  service_up_ = true;
  clock_.advance(1'000);
  post("b");  // same id of ours, but nothing of ours to replace
  clock_.advance(1'000);
  post("c");
  EXPECT_EQ(replaced_ids(), (std::vector<std::uint32_t>{0, 0, 700}));
}

TEST_F(DesktopNotificationsTest, AClockThatWentBackKeepsTheId) {
  post("a");
  clock_.set_wall_clock(1'000'000);
  post("b");
  clock_.set_wall_clock(-5);  // before 1970: time 0
  post("c");
  EXPECT_EQ(posted_ids(), (std::vector<std::uint32_t>{2, 2, 2}));
}

TEST(NotificationIds, NeverUseZero) {
  NotificationIds ids(std::numeric_limits<std::uint32_t>::max() - 1);
  EXPECT_EQ(ids.next(10'000), std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(ids.next(20'000), 1u);  // not 0
  EXPECT_EQ(ids.next(21'000), 1u);
  EXPECT_EQ(ids.next(30'000), 2u);
}

// The library is loaded at the first post, not with the program: a wrong
// function name would turn notifications off without any other sign.
TEST(LibnotifySink, LoadsTheLibraryAtTheFirstPostAndReachesTheService) {
  EXPECT_EQ(dlopen("libnotify.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "linked at start";
  // No service behind this bus: the post gets as far as asking for it.
  const char* kept = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> bus = kept != nullptr ? std::optional<std::string>(kept) : std::nullopt;
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavik-test-bus", TRUE);
  veltra::testing::LogCapture log(host_log());

  EXPECT_EQ(libnotify_sink()(PostedNotification{"Tavik Chat", "Ana", "hi", 1, 0}), 0u);
  EXPECT_FALSE(log.contains("desktop notifications are off")) << log.text();
  EXPECT_TRUE(log.contains("desktop notification not shown")) << log.text();

  if (bus) {
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), TRUE);
  } else {
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
}  // namespace tavik::desktop_host
