#include "src/ui/app_background/session_tasks/oauth_callback_finish.h"

#include <gtest/gtest.h>

#include "src/ui/app_background/session_tasks/testing/debug_log.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::session_tasks {
namespace {

TEST(OAuthCallbackFinish, RunsTheReaderScriptAndEndsOnItsAnswerOrItsFailure) {
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  testing::DebugLog log("session");
  veltra::TaskScope scope;

  scope.spawn(finish_oauth_callback("reader();"));
  veltra::testing::run_until_idle();
  ASSERT_EQ(page.scripts().size(), 1u);
  EXPECT_EQ(page.last()->source(), "reader();");
  page.last()->page_send(R"({"ok":true,"message":"Signed in.","session":{"access_token":"t"},"state":"s"})");
  veltra::testing::run_until_idle();
  EXPECT_EQ(scope.live_count(), 0u);
  EXPECT_TRUE(log.capture().contains("ok: true"));

  scope.spawn(finish_oauth_callback("reader();"));
  veltra::testing::run_until_idle();
  page.last()->page_drop();
  veltra::testing::run_until_idle();
  EXPECT_EQ(scope.live_count(), 0u);
}

}  // namespace
}  // namespace tavik::session_tasks
