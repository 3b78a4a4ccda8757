/*
 * Checks the page text and the loader as strings, without running any script. Short placeholder
 * comments stand in for the runtime's scripts, so their places can be found by search.
 */
#include "desktop_host/index_page.h"

#include <gtest/gtest.h>

namespace tavik::desktop_host {
namespace {

// The text is written out a second time on purpose: any edit to the built-in page has to be made
// here as well.
TEST(IndexPage, BuiltInTextIsExact) {
  const std::string expected =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "    <head>\n"
      "        <title>Veltra app</title>\n"
      "        <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0, "
      "user-scalable=no, viewport-fit=cover\">\n"
      "        <!-- CUSTOM HEAD -->\n"
      "    </head>\n"
      "    <body>\n"
      "        <div id=\"main\"></div>\n"
      "        <!-- MODULE LOADER -->\n"
      "    </body>\n"
      "</html>\n";
  EXPECT_EQ(kIndexPageText, expected);
}

PageScripts scripts() { return PageScripts{"/*core*/", "/*bindings*/", "/*eval*/"}; }

// Cuts the page around the loader; the two remaining parts must be the built-in text split at
// "</body>", which shows that the splice neither replaces nor drops a byte.
TEST(IndexPage, ModuleLoaderSitsJustBeforeTheClosingBody) {
  std::string page = build_index_page(scripts(), IndexPageParams{});
  std::string loader = module_loader_text(scripts(), IndexPageParams{});
  auto at = page.find(loader);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(page.substr(0, at), std::string(kIndexPageText.substr(0, kIndexPageText.find("</body>"))));
  EXPECT_EQ(page.substr(at + loader.size()), "</body>\n</html>\n");
  // An unchanged offset means nothing was inserted ahead of the comment when no head markup is
  // given.
  EXPECT_EQ(page.find("<!-- CUSTOM HEAD -->"), kIndexPageText.find("<!-- CUSTOM HEAD -->"));
  EXPECT_NE(page.find("<!-- MODULE LOADER -->"), std::string::npos);
}

TEST(IndexPage, LoaderRunsTheScriptsInOrderThenTheHandshake) {
  std::string loader = module_loader_text(scripts(), IndexPageParams{});
  EXPECT_EQ(loader.front(), '\n');
  EXPECT_EQ(loader.back(), '\n');
  std::vector<std::string> in_order = {
      "<script type=\"module\">",
      "/*core*/",
      "/*bindings*/",
      "function veltraSendEvent(record)",
      "\"veltra://index.html/\" + \"/__events\"",
      "window.interpreter = new DesktopInterpreter(\"veltra://index.html/\", true, ",
      "window.applyNativeEdits = function (encodedEdits, batchId, onceDrawn)",
      "window.onload = function ()",
      "document.getElementById(\"main\")",
      "sendIpcMessage(\"initialize\", {})",
      "</script>\n<script type=\"module\">\n/*eval*/\n</script>"};
  // Each search starts where the last match ended, so a piece that exists but comes too early
  // fails the test.
  std::size_t from = 0;
  for (const auto& piece : in_order) {
    auto at = loader.find(piece, from);
    ASSERT_NE(at, std::string::npos) << piece;
    from = at + piece.size();
  }
}

// The flag must reach both the interpreter's constructor and the branch in applyNativeEdits.
TEST(IndexPage, HeadlessFlagChoosesHowBatchesAreScheduled) {
  IndexPageParams shown;
  shown.headless = false;
  EXPECT_NE(module_loader_text(scripts(), shown).find("(\"veltra://index.html/\", false, "),
            std::string::npos);
  EXPECT_NE(module_loader_text(scripts(), shown).find("if (false) apply();"), std::string::npos);
  EXPECT_NE(module_loader_text(scripts(), IndexPageParams{}).find("if (true) apply();"), std::string::npos);
}

TEST(IndexPage, ExtraHeadAndOverride) {
  IndexPageParams params;
  params.extra_head_markup = "<style>x</style>";
  std::string page = build_index_page(scripts(), params);
  EXPECT_NE(page.find("<style>x</style></head>"), std::string::npos);

  // The override repeats both closing tags, so a splice at the last match, or at each one, would
  // show. The head markup set above still applies.
  params.index_page_override = "<html><head></head><body></body></head></body>";
  page = build_index_page(scripts(), params);
  EXPECT_TRUE(page.starts_with("<html><head><style>x</style></head><body>\n<script"));
  EXPECT_TRUE(page.ends_with("</script>\n</body></head></body>"));

  params.index_page_override = "no markers";
  EXPECT_EQ(build_index_page(scripts(), params), "no markers");
}

TEST(IndexPage, MountIdIsQuotedIntoTheScript) {
  IndexPageParams params;
  params.mount_element_id = "a\"b</script>";
  std::string loader = module_loader_text(scripts(), params);
  EXPECT_NE(loader.find(R"(document.getElementById("a\"b\u003c/script>"))"), std::string::npos);
}

}  // namespace
}  // namespace tavik::desktop_host
