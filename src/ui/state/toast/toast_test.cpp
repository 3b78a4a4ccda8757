/*
 * Installs a fake page, shows a toast and compares pieces of the script the page was given. This
 * covers the quoting of the text, the host element and the vertical place, which are the parts the
 * two functions fill in.
 */
#include "src/ui/state/toast/toast.h"

#include <gtest/gtest.h>

#include <string>

#include "veltra/testing/fake_document.h"
#include "veltra/vdom/document.h"

namespace tavik::toast {
namespace {

TEST(Toast, TheTextGoesInAsAQuotedStringSetAsTextContent) {
  struct Case {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"Saved", "\"Saved\""},
      {"</script><b>\"hi\"</b>", R"("\u003c/script>\u003cb>\"hi\"\u003c/b>")"},
      {"line\nbreak", "\"line\\nbreak\""},
      {"bad \xff utf-8", "\"bad \xEF\xBF\xBD utf-8\""},  // shown with a replacement character
  };
  for (const Case& c : cases) {
    veltra::testing::FakeDocument page;
    veltra::DocumentInstallation installed(page);
    show_toast(c.text);
    ASSERT_NE(page.last(), nullptr);
    const std::string& script = page.last()->source();
    // Searched with the assignment before it and the semicolon after, so the literal has to be the
    // whole value.
    EXPECT_NE(script.find("t.textContent=" + c.quoted + ";"), std::string::npos) << script;
    EXPECT_NE(script.find("position:fixed;left:50%;bottom:84px;"), std::string::npos);
    EXPECT_TRUE(
        script.starts_with("(function(){var host=document.getElementById('app-frame')||document.body;"));
    // The format string doubles its braces; single ones here show that formatting has undone them.
    EXPECT_TRUE(script.ends_with("setTimeout(function(){t.remove();},260);},2800);})();"));
  }
}

TEST(Toast, AWindowToastGoesOverTheOverlayLayer) {
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  show_window_toast("Ana called");
  ASSERT_NE(page.last(), nullptr);
  const std::string& script = page.last()->source();
  EXPECT_TRUE(script.starts_with("(function(){var host=document.body;var t="));
  EXPECT_NE(script.find("position:fixed;left:50%;top:64px;"), std::string::npos)
      << "clear of the ring's buttons";
}

}  // namespace
}  // namespace tavik::toast
