#include "src/ui/app/app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/store_ready.h"
#include "client_store/testing/reset_store.h"
#include "veltra/testing/test_dom.h"

namespace tavik::app {
namespace {

TEST(App, ShowsTheApplicationOnceTheStoreIsReady) {
  app_client_store::testing::reset_store();  // in memory: no database name
  ASSERT_FALSE(app_client_store::store_ready());
  {
    veltra::testing::TestDom dom(App);
    EXPECT_TRUE(app_client_store::store_ready());
    EXPECT_TRUE(dom.find_by_id("app-frame"));
    EXPECT_TRUE(dom.find_by_id("screen-sign-in")) << "a fresh profile signs in";
    EXPECT_FALSE(dom.find_by_text("Loading\u2026"));
    // The loading screen went first, then the shell replaced it.
    EXPECT_GE(dom.batches_applied(), 2u);
    // The root's page scripts, in their order, before the shell's own.
    std::vector<std::string> flags;
    for (const auto& script : dom.document().scripts()) {
      for (const char* flag :
           {"__appChatStickyBottomInstalled", "__appLazyEmbedInstalledV3", "__appKbInsetWired"}) {
        if (script->source().find(flag) != std::string::npos) flags.push_back(flag);
      }
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"__appChatStickyBottomInstalled", "__appLazyEmbedInstalledV3",
                                               "__appKbInsetWired"}));
  }
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::app
