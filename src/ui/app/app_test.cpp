#include "src/ui/app/app.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(dom.find_by_text("Tavik Chat"));
    EXPECT_FALSE(dom.find_by_text("Loading\u2026"));
    // The loading screen went first, then the application replaced it.
    EXPECT_GE(dom.batches_applied(), 2u);
  }
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::app
