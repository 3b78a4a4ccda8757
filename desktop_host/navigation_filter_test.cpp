/*
 * Checks what NavigationFilter does with a URL: let it load, hand it to the browser callback, or
 * refuse it silently. Several tests build on Filter, which records the opened URLs and has already
 * spent the one load the own page gets, so state carried between calls matters. Tables of URLs
 * cover navigations and new windows, where the same address can get different answers. Further
 * tests cover the hook for other schemes, the PDF viewer's page and the stateless check for the
 * main frame.
 */
#include "desktop_host/navigation_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::desktop_host {
namespace {

NavigationRules rules() {
  return {.maps_embed_host = "www.maps.test",
          .maker_domain = "tavik.test",
          .embed_frame_hosts = {"player.video.test", "w.audio.test"},
          .media_host = "media.test:8443"};
}

// The callback captures `this`, so a copied or moved Filter would go on writing to the old
// object's list: build it in place. `opened` is declared after `filter`, so it exists once the
// constructor's body runs, but not while `filter` is being constructed.
struct Filter {
  explicit Filter(OtherSchemeHook hook = nullptr)
      : filter(rules(), std::move(hook), [this](const std::string& url) { opened.push_back(url); }) {
    // The index page has loaded.
    filter.allow_navigation("veltra://index.html/");
  }
  NavigationFilter filter;
  std::vector<std::string> opened;
};

TEST(NavigationFilter, TheOwnPageLoadsOnceAndNeverAgain) {
  std::vector<std::string> opened;
  // Built without Filter, whose constructor would already have used up the single load expected to
  // succeed next.
  NavigationFilter filter(rules(), nullptr, [&](const std::string& url) { opened.push_back(url); });
  EXPECT_TRUE(filter.allow_navigation("veltra://index.html/"));
  EXPECT_FALSE(filter.allow_navigation("veltra://index.html/"));
  // Web addresses whose host begins with "veltra." are refused outright, whereas an ordinary web
  // link would end up in `opened`.
  EXPECT_FALSE(filter.allow_navigation("https://veltra.index.html/"));
  EXPECT_FALSE(filter.allow_navigation("http://veltra.x/"));
  EXPECT_TRUE(opened.empty());  // refused, not opened in the browser
}

TEST(NavigationFilter, TheHostsOwnReloadIsAllowedOnce) {
  Filter f;
  // Filter's constructor spent the first load, so the next one succeeds through this call alone,
  // and the one after it shows that the permission covers a single load.
  f.filter.allow_page_reload();
  EXPECT_TRUE(f.filter.allow_navigation("veltra://index.html/"));
  EXPECT_FALSE(f.filter.allow_navigation("veltra://index.html/"));
}

TEST(NavigationFilter, DecidesByTheTable) {
  // Two flags give three outcomes: loaded (true, false), sent to the browser (false, true) or
  // dropped (false, false).
  struct Case {
    const char* url;
    bool allowed;
    bool opened;
    const char* opened_as = nullptr;  // when not the URL itself
  };
  // Near misses sit beside matches to fix the boundaries: a.b.tavik.test is under the maker's
  // domain, while eviltavik.test lacks the dot and tavik.test.evil.test merely begins with it.
  // Frame hosts match whole, so sub.player.video.test goes to the browser. Under the media prefix,
  // dot segments count against a URL whether written as .. or as %2E%2E.
  const Case cases[] = {
      {"https://www.maps.test/maps/embed/v1/place?q=x", true, false},
      {"https://www.maps.test/maps/place/x", false, true},
      {"https://www.maps.test/search?next=/maps/embed/v1", true, false},
      {"https://www.maps.test#/maps/embed/", true, false},
      {"https://other.test/maps/embed/v1/place", false, true},
      {"https://tavik.test/", true, false},
      {"https://tavik.test", true, false},
      {"https://a.b.tavik.test/path?q#f", true, false},
      {"https://tavik.test.evil.test/", false, true},
      {"https://eviltavik.test/", false, true},
      {"https://tavik.testing/", false, true},
      {"https://tavik.test:443/", false, true},
      {"https://user@tavik.test/", false, true},
      {"https://user@www.tavik.test/", true, false},  // only the end of the host text is looked at
      {"http://tavik.test/", false, true},
      {"http://www.maps.test/maps/embed/v1/place", false, true},
      {"mailto:someone@tavik.test", false, true},
      {"https://player.video.test/embed/abc", true, false},
      {"https://w.audio.test/player/?url=x", true, false},
      {"https://sub.player.video.test/embed/abc", false, true},
      // The viewer's frames show the media service's files, and nothing else of it.
      {"https://media.test:8443/v1/media/blob/generations/r.pdf", true, false},
      {"https://media.test:8443/v1/media/other", false, true},
      {"https://media.test/v1/media/blob/r.pdf", false, true},
      {"https://media.test:8443/v1/media/blob/../../v1/me", false, true},
      {"https://media.test:8443/v1/media/blob/%2E%2E/x", false, true},
      {"HTTPS://tavik.test/", true, false},
      {"Https://www.maps.test/maps/embed/v1/place", true, false},
      {"HTTP://example.test/", false, true, "http://example.test/"},
      {"MailTo:someone@tavik.test", false, true, "mailto:someone@tavik.test"},
      {"VELTRA://index.html/", false, false},
      // What a URL parser refuses is refused, whatever it starts with.
      {" https://tavik.test/", false, false},
      {"https://tavik.test/ ", false, false},
      {"\thttps://example.test/", false, false},
      {"https://example.test/a b", false, false},
      {" file:///etc/passwd", false, false},
      {"file:///etc/passwd\n", false, false},
      {"https://[::1/", false, false},
      {"https://example.test/%zz", false, false},
      {"", false, false},
      {"about:blank", true, false},
      {"data:text/html,hi", true, false},
      {"blob:veltra://index.html/1", true, false},
      {"file:///etc/passwd", false, false},
      {"FILE:///etc/passwd", false, false},
      {"file:relative", false, false},
  };
  for (const Case& c : cases) {
    Filter f;
    EXPECT_EQ(f.filter.allow_navigation(c.url), c.allowed) << c.url;
    std::vector<std::string> opened;
    if (c.opened) opened.emplace_back(c.opened_as != nullptr ? c.opened_as : c.url);
    // Comparing whole lists also catches a URL opened twice or with the wrong text, such as a
    // scheme left in capitals.
    EXPECT_EQ(f.opened, opened) << c.url;
  }
}

TEST(NavigationFilter, ANewWindowOpensInTheBrowserUnlessItIsTheMakersOrAMapsEmbed) {
  Filter f;
  // A player's embed page loads in a frame in the table above, but goes to the browser when asked
  // for as a new window. `opened` false stands both for the maker's and maps embed URLs and for
  // refused ones such as javascript:, which this table does not tell apart.
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.test/page", true},
      {"HTTP://example.test/page", true},
      {"mailto:a@example.test", true},
      {"https://player.video.test/embed/x", true},  // a player's own page: never in a frame of its own
      {"https://www.maps.test/maps?q=1.5,103.25", true},
      {"https://www.maps.test/maps/embed/v1/place?q=x", false},
      {"https://a.tavik.test/x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"veltra://index.html/", false},
      {"https://example.test/a b", false},
  };
  for (const auto& c : cases) {
    // One filter serves all rows, so an entry left by an earlier row would make a later refusal
    // look like an opening.
    f.opened.clear();
    f.filter.open_new_window(c.url);
    EXPECT_EQ(!f.opened.empty(), c.opened) << c.url;
  }
  // The comma operator works left to right: empty the list, ask for the window, then yield the
  // list to compare. The scheme is lowered, while the path keeps its capital P.
  EXPECT_EQ((f.opened = {}, f.filter.open_new_window("HTTPS://example.test/P"), f.opened),
            std::vector<std::string>{"https://example.test/P"});
  // Nothing of it counts as the page's one load.
  EXPECT_FALSE(f.filter.allow_navigation("veltra://index.html/"));
}

TEST(NavigationFilter, OtherSchemesAskTheHook) {
  std::vector<std::string> asked;
  // The hook has three answers: false refuses, true allows, and nullopt leaves the filter's own
  // decision, which for data: URLs is to allow.
  Filter refusing([&](const std::string& url) -> std::optional<bool> {
    asked.push_back(url);
    return false;
  });
  EXPECT_FALSE(refusing.filter.allow_navigation("about:blank"));
  EXPECT_FALSE(refusing.filter.allow_navigation("ABOUT:blank"));
  EXPECT_EQ(asked, (std::vector<std::string>{"about:blank", "about:blank"}));

  Filter silent([](const std::string&) -> std::optional<bool> { return std::nullopt; });
  EXPECT_TRUE(silent.filter.allow_navigation("data:text/plain,x"));

  // Web links, the own page and local files never reach the hook.
  Filter allowing([&](const std::string& url) -> std::optional<bool> {
    asked.push_back(url);
    return true;
  });
  // `asked` still holds the two entries from the refusing filter. As this hook would say yes, the
  // refusals below also show that its answer plays no part.
  asked.clear();
  EXPECT_FALSE(allowing.filter.allow_navigation("file:///etc/passwd"));
  EXPECT_FALSE(allowing.filter.allow_navigation("veltra://index.html/"));
  EXPECT_FALSE(allowing.filter.allow_navigation("https://example.test/"));
  EXPECT_TRUE(asked.empty());
}

TEST(NavigationFilter, EmptySettingsMatchNothing) {
  std::vector<std::string> opened;
  // Default rules must not match an empty host or one that starts with a dot. Both URLs go to the
  // browser as unmatched links, which gives the two entries counted below.
  NavigationFilter filter({}, nullptr, [&](const std::string& url) { opened.push_back(url); });
  EXPECT_FALSE(filter.allow_navigation("https:///maps/embed/"));
  EXPECT_FALSE(filter.allow_navigation("https://.x/"));
  EXPECT_EQ(opened.size(), 2u);
}

TEST(NavigationFilter, FramesMayLoadTheViewersPdfPageAgainAndAgainButNoOtherPageOfOurs) {
  Filter f;
  const char* page = "veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fm.test%2Fr.pdf";
  EXPECT_TRUE(f.filter.allow_navigation(page));
  EXPECT_TRUE(f.filter.allow_navigation(page));
  EXPECT_TRUE(f.filter.allow_navigation("veltra://pdf-viewer/viewer.html"));
  // After viewer.html a URL may end or go on with a query; a longer name, further path segments, a
  // fragment or an unencoded space is refused.
  for (const char* url :
       {"veltra://pdf-viewer/viewer.htmlx", "veltra://pdf-viewer/other.html?x",
        "veltra://pdf-viewer/viewer.html/../../index.html", "veltra://other/viewer.html?file=x",
        "veltra://pdf-viewer/viewer.html#x", "veltra://pdf-viewer/viewer.html?file= x",
        // The page on the window's origin would act as the window.
        "veltra://index.html/pdfjs/viewer.html?file=https%3A%2F%2Fm.test%2Fr.pdf"}) {
    EXPECT_FALSE(f.filter.allow_navigation(url)) << url;
  }
  // Loading it uses up nothing: a first load of the page itself is still one.
  NavigationFilter fresh(rules(), nullptr, nullptr);
  EXPECT_TRUE(fresh.allow_navigation(page));
  EXPECT_TRUE(fresh.allow_navigation("veltra://index.html/"));
  EXPECT_TRUE(f.opened.empty());
}

TEST(NavigationFilter, OnlyTheOwnPageMayShowInTheMainFrame) {
  EXPECT_TRUE(NavigationFilter::main_frame_may_show("veltra://index.html/"));
  for (const char* url : {" veltra://index.html/", "veltra://index.html/ ", "", "https://tavik.test/",
                          "veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fm.test%2Fr.pdf",
                          "https://www.maps.test/maps/embed/v1/place", "about:blank", "data:text/html,x",
                          "blob:veltra://index.html/1", "file:///"}) {
    EXPECT_FALSE(NavigationFilter::main_frame_may_show(url)) << url;
  }
}

}  // namespace
}  // namespace tavik::desktop_host
