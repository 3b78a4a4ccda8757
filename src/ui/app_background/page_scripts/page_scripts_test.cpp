#include "src/ui/app_background/page_scripts/page_scripts.h"

#include <gtest/gtest.h>

#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::page_scripts {
namespace {

// What the scripts do is tested in the page (test/*.test.mjs); here only that
// each goes to the page whole and the tasks wait for nothing.
TEST(PageScripts, EachEvaluatesItsGuardedScriptAndFinishesAtOnce) {
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  veltra::testing::run_task(install_sticky_bottom_js());
  veltra::testing::run_task(install_lazy_embed_js());
  install_keyboard_inset_js();
  ASSERT_EQ(page.scripts().size(), 3u);
  const char* flags[] = {"window.__appChatStickyBottomInstalled", "window.__appLazyEmbedInstalledV3",
                         "window.__appKbInsetWired"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& source = page.scripts()[i]->source();
    EXPECT_NE(source.find(flags[i]), std::string::npos) << source;
    EXPECT_TRUE(source.ends_with("})();\n")) << "the whole file";
  }
}

}  // namespace
}  // namespace tavik::page_scripts
