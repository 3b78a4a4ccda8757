#include "src/ui/app_background/session_tasks/session_bootstrap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/me_sync/testing/me_sync_fixture.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/profile/proto/profile_fields.pb.h"

namespace tavik::session_tasks {
namespace {

using nlohmann::json;

// The page answers the renewal check: the token is still fresh.
class SessionBootstrap : public me_sync::MeSyncTest {
 protected:
  void SetUp() override {
    me_sync::MeSyncTest::SetUp();
    page_.on_evaluate([](veltra::testing::FakeScript& script) {
      if (script.source().find("const sessionText = ") == 0) {
        script.page_return({{"ok", true}, {"reason", "still_fresh"}});
      }
    });
  }
};

TEST_F(SessionBootstrap, ABlankPhoneOrNameAsksForOnboardingOutsideLawEnforcementMode) {
  struct Case {
    json me;
    bool le_mode;
    bool raised;
  } cases[] = {
      {{{"phone", "+6591234567"}, {"display_name", "Seven"}}, false, false},
      {{{"phone", ""}, {"display_name", "Seven"}}, false, true},
      {{{"phone", "+6591234567"}, {"display_name", "  "}}, false, true},
      {{{"phone", "+6591234567"}}, false, true},
      {{{"display_name", "Seven"}}, true, false},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    sign_in(api::kOwnToken);
    json me = c.me;
    me["username"] = "seven";
    me["timezone_set_at"] = 1;
    stand_in().put_state("me/tavikaccountid7", me);
    le_mode::LE_SESSION_ACTIVE.set(c.le_mode);
    run(session_task());
    EXPECT_EQ(ui_flags::ONBOARDING_REQUEST.peek(), c.raised) << c.me.dump() << " le " << c.le_mode;
    EXPECT_TRUE(local_store::load_cached_me()) << "the record is applied in every case";
    EXPECT_TRUE(recorded("/v1/me/username").empty()) << "the account's own username stays";
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  }
}

TEST_F(SessionBootstrap, AFailedReadRaisesNothingAndASignedOutStartAsksNothing) {
  stand_in().add_fault({{"path", "/v1/me"}, {"status", 503}, {"count", 1}});
  run(session_task());
  EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());
  EXPECT_EQ(recorded("/v1/me").size(), 1u);

  app_client_store::testing::start_fresh_account();
  stand_in().reset();
  run(session_task());
  EXPECT_TRUE(recorded("/v1/me").empty());
  EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());
}

TEST_F(SessionBootstrap, AUsernameKeptOnThisDeviceIsOfferedToAnAccountWithoutOne) {
  profile::PersistedAccountFields local;
  local.set_username("local7");
  app_client_store::set_value(profile::profile_fields_key("tavikaccountid7"), local);
  stand_in().put_state("me/tavikaccountid7",
                       {{"phone", "+6591234567"}, {"display_name", "Seven"}, {"timezone_set_at", 1}});
  run(session_task());
  const auto sent = recorded("/v1/me/username");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].dump().find("local7"), std::string::npos) << sent[0].dump();
}

}  // namespace
}  // namespace tavik::session_tasks
