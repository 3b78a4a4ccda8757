/*
 * Checks the boolean app switches against the local store, the law enforcement state and the
 * server requests. Each switch has a global signal that views read and a stored bool that an init
 * function loads again. The tests drive the setters, then compare signal, store and recorded
 * requests. Signals are read with peek after a change, and requests only after the event loop has
 * run.
 */
#include "src/ui/state/app_switches/app_switches.h"

#include <gtest/gtest.h>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::app_switches {
namespace {

class AppSwitches : public api::StandInTest {
 protected:
  void TearDown() override {
    // The push callback outlives a test body and may capture its locals by reference, so an empty
    // one replaces it before the base fixture is torn down.
    install_user_state_push({});
    StandInTest::TearDown();
  }
  static nlohmann::json username_search_requests() {
    return stand_in().requests("chat_api", "/v1/me/allow-username-search");
  }
};

TEST_F(AppSwitches, AbsentOrUnreadableKeysReadTheirDefaults) {
  EXPECT_TRUE(SHOW_SELF_NOTES.read());
  EXPECT_FALSE(OCD_OUTGOING_TAB.read());
  EXPECT_FALSE(DISCOVER_EMAIL.read());
  EXPECT_FALSE(DISCOVER_USERNAME.read());

  // Stored values win; bytes that are no BoolValue read as the default.
  local_store::store_put_bool("app.home.show_self_notes", false);
  // True is the opposite of this switch's default, so the read further down can only come from the
  // store.
  local_store::store_put_bool("app.discover.email", true);
  EXPECT_FALSE(init_show_self_notes_signal());
  store::StringValue not_a_flag;
  not_a_flag.set_value("on");
  app_client_store::set_value("app.home.show_self_notes", not_a_flag);
  EXPECT_TRUE(init_show_self_notes_signal());
  EXPECT_TRUE(init_discover_email_signal());
  app_client_store::set_value("app.discover.username", not_a_flag);
  EXPECT_FALSE(init_discover_username_signal());
}

TEST_F(AppSwitches, TheHomeTogglesFlipAndStoreButInLawEnforcementModeToastAndKeep) {
  toggle_show_self_notes();
  toggle_ocd_outgoing_tab();
  EXPECT_FALSE(SHOW_SELF_NOTES.peek());
  EXPECT_TRUE(OCD_OUTGOING_TAB.peek());
  EXPECT_EQ(local_store::get_bool_value("app.home.show_self_notes"), false);
  EXPECT_EQ(local_store::get_bool_value("app.home.ocd_outgoing_tab"), true);

  // From here both toggles must refuse. The values left by the first round, false and true, differ
  // from the defaults, so a reset would show up as well as a flip.
  le_mode::LE_SESSION_ACTIVE.set(true);
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  toggle_show_self_notes();
  toggle_ocd_outgoing_tab();
  EXPECT_FALSE(SHOW_SELF_NOTES.peek());
  EXPECT_TRUE(OCD_OUTGOING_TAB.peek());
  EXPECT_EQ(local_store::get_bool_value("app.home.show_self_notes"), false);
  // One toast script for each refused toggle.
  ASSERT_EQ(page.scripts().size(), 2u);
  for (const auto& script : page.scripts()) {
    EXPECT_NE(script->source().find("\"You can't do this in law enforcement mode\""), std::string::npos);
  }
  EXPECT_TRUE(username_search_requests().empty()) << "neither home switch reaches the server";
}

TEST_F(AppSwitches, UsernameFindabilityChangesAtOnceAndOnlyTheRequestWaitsOnTheInspection) {
  int pushes = 0;
  install_user_state_push([&] { ++pushes; });

  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  set_username_discoverability(true);
  EXPECT_TRUE(DISCOVER_USERNAME.peek());
  EXPECT_EQ(local_store::get_bool_value("app.discover.username"), true);
  EXPECT_EQ(pushes, 1);
  // Running the loop dry gives a wrongly spawned request the chance to arrive; without it the
  // empty check would pass trivially.
  veltra::testing::run_until_idle();
  EXPECT_TRUE(username_search_requests().empty());

  le_mode::LE_INSPECTING.set(std::nullopt);
  set_username_discoverability(false);
  EXPECT_FALSE(DISCOVER_USERNAME.peek());
  EXPECT_EQ(local_store::get_bool_value("app.discover.username"), false);
  EXPECT_EQ(pushes, 2);
  // Exactly one request in total: the change made during the inspection is not sent late once the
  // inspection ends.
  ASSERT_TRUE(veltra::testing::run_until([] { return username_search_requests().size() == 1; }));
}

}  // namespace
}  // namespace tavik::app_switches
