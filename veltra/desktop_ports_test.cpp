/*
 * Checks the ports through scoped objects: constructing a fake makes it the current one, and the
 * end of its block brings back the one before. That state is shared by the whole process, so tests
 * that expect nothing installed depend on the others leaving nothing behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "veltra/clipboard.h"
#include "veltra/geolocation_grant.h"
#include "veltra/notifier.h"
#include "veltra/testing/fake_clipboard.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/url_opener.h"

namespace veltra {
namespace {

TEST(DesktopPorts, WithoutADesktopNothingIsPostedOrOpened) {
  EXPECT_EQ(notifier(), nullptr);
  EXPECT_EQ(open_url("https://example.com/"), std::unexpected(std::string("no browser")));
}

TEST(DesktopPorts, AnInstallationHoldsWhileItLivesAndGivesThePreviousOneBack) {
  testing::FakeUrlOpener outer;
  testing::FakeNotifier outer_notifier;
  {
    testing::FakeUrlOpener inner;
    inner.failure = "no handler";
    testing::FakeNotifier inner_notifier;
    EXPECT_EQ(open_url("mailto:a@example.com"), std::unexpected(std::string("no handler")));
    EXPECT_EQ(notifier(), &inner_notifier);
    // The URL is recorded although opening it failed.
    EXPECT_EQ(inner.opened, std::vector<std::string>{"mailto:a@example.com"});
  }
  // Succeeds because `failure` was set on the inner opener alone.
  EXPECT_TRUE(open_url("https://example.com/"));
  EXPECT_EQ(outer.opened, std::vector<std::string>{"https://example.com/"});
  EXPECT_EQ(notifier(), &outer_notifier);
}

TEST(DesktopPorts, ACopyWithoutAClipboardDoesNothingAndTheInnerClipboardTakesIt) {
  EXPECT_FALSE(copy_text("lost"));
  testing::FakeClipboard outer;
  {
    testing::FakeClipboard inner;
    EXPECT_TRUE(copy_text("a"));
    EXPECT_EQ(inner.text(), "a");
  }
  EXPECT_TRUE(copy_text("b"));
  // Just "b": neither the copy made before any clipboard existed nor the inner one's "a" arrived
  // here.
  EXPECT_EQ(outer.copied, std::vector<std::string>{"b"});
}

TEST(DesktopPorts, TheDevicePositionIsGrantedWhileAnyGrantIsHeld) {
  EXPECT_FALSE(geolocation_granted());
  {
    GeolocationGrant outer;
    {
      GeolocationGrant inner;
      EXPECT_TRUE(geolocation_granted());
    }
    // A plain flag cleared by the inner grant's end would fail here.
    EXPECT_TRUE(geolocation_granted());
  }
  EXPECT_FALSE(geolocation_granted());
}

}  // namespace
}  // namespace veltra
