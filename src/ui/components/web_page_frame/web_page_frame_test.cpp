#include "src/ui/components/web_page_frame/web_page_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/test_dom.h"

namespace tavik::components {
namespace {

using veltra::testing::TestDom;

// Host takes no arguments, so the address reaches it from here.
std::string page_url;
veltra::Element Host() { return veltra::component(WebPageFrame, {.url = page_url, .title = "Terms of Use"}); }

class WebPageFrameTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    page_url = "https://" + stand_in().chat_api_host() + "/terms/";
  }
  // The frame while the page answers, else the error line; settles first.
  static bool settled_on_error(TestDom& dom) {
    // Settles on every pass: the failure comes from a background task, and the page shows it only
    // after another render.
    return veltra::testing::run_until([&] {
      dom.settle();
      return dom.find_by_attribute("data-app-test", "web-page-error").has_value();
    });
  }
};

// A page that answers keeps its frame; one that answers with an error status,
// or cannot be reached, shows the error line in its place.
TEST_F(WebPageFrameTest, APageThatCannotLoadShowsTheErrorLine) {
  // Scripts a 200 for the path, which the service would not otherwise serve.
  stand_in().add_fault(
      {{"path", "/terms/"}, {"status", 200}, {"body", "<p>Terms</p>"}, {"content_type", "text/html"}});
  {
    TestDom dom(Host);
    // The request has to arrive first; without this wait the check for no error line could pass
    // before anything was asked.
    ASSERT_TRUE(
        veltra::testing::run_until([] { return stand_in().requests("chat_api", "/terms/").size() == 1; }));
    // Lets the answer be handled, so that an error line would have had its chance to appear.
    veltra::testing::run_until_idle();
    dom.settle();
    const auto frame = dom.find_by_attribute("src", page_url);
    ASSERT_TRUE(frame) << "a page that answers keeps its frame";
    EXPECT_EQ(dom.attribute(*frame, "title"), "Terms of Use");
    EXPECT_FALSE(dom.find_by_attribute("data-app-test", "web-page-error"));
  }
  // Drops the scripted answer: the same address now gets an error status, the first failing case.
  stand_in().reset();
  const struct {
    const char* what;
    std::string url;
  } failing[] = {
      {"an error status (the service has no such page)", page_url},
      {"nobody listening", "https://127.0.0.1:1/privacy/"},
      {"an address the page may not load", "javascript:alert(1)"},
  };
  for (const auto& f : failing) {
    SCOPED_TRACE(f.what);
    page_url = f.url;
    // A new mount for each case, as the check runs once per mount.
    TestDom dom(Host);
    ASSERT_TRUE(settled_on_error(dom));
    EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "web-page-error")), kWebPageError);
    EXPECT_FALSE(dom.find_by_attribute("src", f.url)) << "the frame has gone";
  }
}

}  // namespace
}  // namespace tavik::components
