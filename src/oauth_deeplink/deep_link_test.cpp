/*
 * Follows opened URLs from delivery, through the handler or the page listener, to the two pending
 * values, using a small component that prints them. The slug tests call the parser with a fixed
 * host, while the component tests build their links from the configured host, which is the one the
 * handler compares with. Component tests deliver or send first, then settle the DOM, then read the
 * text.
 */
#include "src/oauth_deeplink/deep_link.h"

#include <gtest/gtest.h>

#include "config/app_config.h"

#include <string>
#include <vector>

#include "src/oauth_deeplink/group_link_slug.h"
#include "src/oauth_deeplink/oauth_callback_listener.h"
#include "src/oauth_deeplink/opened_urls.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::oauth_deeplink {
namespace {

constexpr std::string_view kHost = "chat.tavik.test";  // the fake configuration's web front

TEST(GroupLinkSlug, AcceptsCodesAloneOrBehindTheLinkPrefixes) {
  struct Case {
    std::string text;
    std::optional<std::string> code;
  };
  // The ten-character codes ending in i, l, o, 0 or 1 have the right length, so only the alphabet
  // can refuse them. The trailing slash and the query leave 11 and 14 characters after the prefix,
  // so there the length refuses.
  const Case cases[] = {
      {"abcdefghjk", "abcdefghjk"},
      {"  abcdefghjk\n", "abcdefghjk"},
      {"/g/mnpqrstu23", "mnpqrstu23"},
      {"chat.tavik.test/g/vwxyz45678", "vwxyz45678"},
      {"https://chat.tavik.test/g/abcdefghjk", "abcdefghjk"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abcdefghj", std::nullopt},    // 9 characters
      {"abcdefghjkm", std::nullopt},  // 11
      {"abcdefghji", std::nullopt},   // "i" is not in the alphabet
      {"abcdefghjl", std::nullopt},
      {"abcdefghjo", std::nullopt},
      {"abcdefghj0", std::nullopt},
      {"abcdefghj1", std::nullopt},
      {"ABCDEFGHJK", std::nullopt},
      {"http://chat.tavik.test/g/abcdefghjk", std::nullopt},
      {"https://other.test/g/abcdefghjk", std::nullopt},
      {"https://chat.tavik.test/g/abcdefghjk/", std::nullopt},
      {"https://chat.tavik.test/g/abcdefghjk?x=1", std::nullopt},
      {"chat.tavik.desktop://auth/callback?code=abcdefghjk", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize_group_link_slug(c.text, kHost), c.code) << c.text;
}

// The background tasks as far as opened URLs go: both pending values, the
// opened-URLs handler and the page listener, each value shown with the
// number of writes that reached it.
veltra::Element PendingUrls() {
  using namespace veltra::html;
  auto callback = veltra::use_signal(std::string());
  auto group = veltra::use_signal(std::string());
  auto callback_writes = veltra::use_signal(0);
  use_deep_link_handler(callback, group);
  // Spawning inside a hook keeps a new render, such as one caused by a signal write, from starting
  // another listener.
  veltra::use_hook([callback] {
    veltra::spawn(install_oauth_callback_listener(callback));
    return true;
  });
  veltra::use_effect([callback, callback_writes] {
    // Using peek keeps the effect from depending on the counter it sets, which would make it
    // trigger itself. The empty starting value is not counted, so a count of 1 stands for a real
    // URL.
    if (!callback.read().empty()) callback_writes.set(callback_writes.peek() + 1);
  });
  return div(div({id("callback")}, callback.read()), div({id("group")}, group.read()),
             div({id("writes")}, std::to_string(callback_writes.read())));
}

// A link of the configured chat web front.
std::string web(std::string_view path) {
  return "https://" + config::app_config().web_front.host + std::string(path);
}

class DeepLinkTest : public ::testing::Test {
 protected:
  std::string text(std::string_view id) { return dom_.text(*dom_.find_by_id(id)); }
  veltra::testing::TestDom dom_{PendingUrls};
};

TEST_F(DeepLinkTest, AGroupLinkLandsInThePendingGroupLinkWithItsFullText) {
  deliver_opened_urls({web("/g/abcdefghjk")});
  dom_.settle();
  EXPECT_EQ(text("group"), web("/g/abcdefghjk"));
  EXPECT_EQ(text("callback"), "");
}

TEST_F(DeepLinkTest, AnythingElseIsTakenAsASignInCallback) {
  // The first two have a group link's shape but no valid code: one has nine characters, the other
  // ends in 0. All three go through the same mounted component, so each URL must also replace the
  // one before it.
  for (const std::string& url : {web("/g/abcdefghj"), web("/g/abcdefghj0"),
                                 std::string("chat.tavik.desktop://auth/callback?code=1&state=s%20t")}) {
    deliver_opened_urls({url});
    dom_.settle();
    EXPECT_EQ(text("callback"), url);
    EXPECT_EQ(text("group"), "");
  }
}

TEST_F(DeepLinkTest, OnlyTheFirstUrlOfAnEventIsHandled) {
  deliver_opened_urls({"chat.tavik.desktop://auth/callback?code=1", web("/g/abcdefghjk")});
  // An empty event has no first URL to read and must leave both values as they are.
  deliver_opened_urls({});
  dom_.settle();
  EXPECT_EQ(text("callback"), "chat.tavik.desktop://auth/callback?code=1");
  EXPECT_EQ(text("group"), "");
  EXPECT_EQ(text("writes"), "1");
}

TEST_F(DeepLinkTest, ThePageListenerForwardsEveryNonEmptyText) {
  dom_.settle();
  // The settle before this lets the spawned listener reach its evaluate call, so its script is the
  // document's last.
  auto script = dom_.document().last();
  ASSERT_TRUE(script);
  EXPECT_EQ(script->source(), kOAuthCallbackListenerScript);
  script->page_return();  // the script ends at once; its channel stays open
  script->page_send("");
  script->page_send("chat.tavik.desktop://auth/callback?code=7");
  dom_.settle();
  EXPECT_EQ(text("callback"), "chat.tavik.desktop://auth/callback?code=7");
  // The empty text was dropped before it reached the signal, so only the second send counts.
  EXPECT_EQ(text("writes"), "1");

  // A value that is not text ends the listener; later ones go nowhere.
  script->page_send(42);
  script->page_send("chat.tavik.desktop://auth/callback?code=8");
  dom_.settle();
  EXPECT_EQ(text("callback"), "chat.tavik.desktop://auth/callback?code=7");
}

TEST_F(DeepLinkTest, TheListenerEndsWhenThePageDropsItsChannel) {
  dom_.settle();
  auto script = dom_.document().last();
  script->page_send("chat.tavik.desktop://auth/callback?code=1");
  // The text sent before the drop must still arrive; the listener ends on the receive after it.
  script->page_drop();
  dom_.settle();
  EXPECT_EQ(text("callback"), "chat.tavik.desktop://auth/callback?code=1");
}

TEST(OpenedUrls, AnEventBeforeAnyHandlerWaitsForTheFirstRegistration) {
  // Nothing is mounted yet, so the event has to be kept until the hook in PendingUrls registers
  // its handler.
  deliver_opened_urls({"chat.tavik.desktop://auth/callback?early=1"});
  veltra::testing::TestDom dom(PendingUrls);
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("callback")), "chat.tavik.desktop://auth/callback?early=1");
}

TEST(OpenedUrls, AnUnmountedHandlerHearsNothing) {
  std::vector<std::string> heard;
  {
    // The handler captures heard by reference, so heard is declared outside the block and outlives
    // the registration.
    OpenedUrlsRegistration registration =
        add_opened_urls_handler([&](const std::vector<std::string>& urls) { heard.push_back(urls.front()); });
    deliver_opened_urls({"a://1"});
  }
  // This second handler gives the next event a receiver, so heard staying at one entry shows that
  // the first handler is really gone.
  OpenedUrlsRegistration other = add_opened_urls_handler([](const std::vector<std::string>&) {});
  deliver_opened_urls({"a://2"});
  EXPECT_EQ(heard, std::vector<std::string>{"a://1"});
}

}  // namespace
}  // namespace tavik::oauth_deeplink
