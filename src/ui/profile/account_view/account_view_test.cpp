// The account screen against the stand-in: hydration and the hand-picked
// country, the local copy written only after an edit, a refused username,
// a failed save put back, the restriction notice ahead of the PIN gate, the
// avatar picker's cancel and failure, and the inspected account's view.

#include "src/ui/profile/account_view/account_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/profile/account_view/account_rules.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::profile {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

class AccountViewTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(api::kOwnToken);
  }
  void TearDown() override {
    // The mode is not tied to a TestDom, so an inspection entered by one test would otherwise
    // still be on when the next one starts.
    le_mode::exit_le_mode();
    StandInTest::TearDown();
  }

  static AccountViewProps props() {
    return {.on_back = [] {}, .username_discoverable = true};
  }

  // Sets what the service holds, not what the screen already knows. Tests that need both call
  // cache_me with matching fields, so a fetch that lands late changes nothing they check.
  static void seed_me(json record) { stand_in().put_state("me/tavikaccountid7", std::move(record)); }
  // A key missing from the record becomes an empty string, which the screen shows as "Not set" for
  // the phone. Only these three fields are copied; a bio in the record is ignored.
  static void cache_me(const json& record) {
    api::MeResp me;
    me.set_tavikaccountid("tavikaccountid7");
    me.set_display_name(record.value("display_name", ""));
    me.set_username(record.value("username", ""));
    me.set_phone(record.value("phone", ""));
    app_client_store::set_value(local_store::kMeCacheKey, me);
    // The bump follows the write, so a reader woken by the new revision finds the new record and
    // not the old one.
    bump_profile_revision();
  }
  static void settle(TestDom& dom) {
    // The condition never holds, so this waits out the full 300 ms. That gives unwanted effects
    // time to appear, which the tests for something not happening rely on.
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
    dom.settle();
  }
  // Settles until `done` holds: a save's answer can take longer than the
  // fixed settle on a loaded machine.
  static bool settle_until(TestDom& dom, const std::function<bool()>& done) {
    // The DOM is settled before each check, so the condition sees the latest render. Callers drop
    // the result and assert again afterwards, so a timeout reports the actual value.
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }
  static std::string text_of(const TestDom& dom, std::string_view id) {
    auto element = dom.find_by_id(id);
    // The marker keeps a missing element apart from one that is there with empty text.
    return element ? dom.text(*element) : std::string("<none>");
  }
  // Toasts are looked for in the source of the document's scripts, not among its elements. The
  // match is on a substring, so the code around the message does not matter.
  static bool toast_shown(TestDom& dom, std::string_view text) {
    for (const auto& script : dom.document().scripts())
      if (script->source().find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AccountViewTest, ShowsTheProfileWithSkeletonsUntilItLoads) {
  stand_in().add_fault({{"path", "/v1/presence/tavikaccountid7"}, {"status", 500}});
  // One failure is enough to keep the screen's first fetch from filling the record, so the
  // skeletons stay until cache_me supplies it.
  stand_in().add_fault({{"path", "/v1/me"}, {"status", 500}, {"count", 1}});
  TestDom dom(AccountView, props());
  settle(dom);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me").size(), 1u) << "the screen asks for the missing record";
  EXPECT_TRUE(dom.find_by_attribute("data-skeleton", "1")) << "nothing known yet";
  cache_me({{"display_name", "Avery"}, {"username", "avery"}});
  settle(dom);
  EXPECT_FALSE(dom.find_by_attribute("data-skeleton", "1"));
  EXPECT_EQ(text_of(dom, "account-display-name"), "Avery");
  EXPECT_EQ(text_of(dom, "account-value-username"), "avery");
  EXPECT_NE(text_of(dom, "account-username-link").find("/u/avery"), std::string::npos);
  EXPECT_EQ(text_of(dom, "account-value-phone"), "Not set");
  EXPECT_EQ(text_of(dom, "account-value-country"), "Not set");
  EXPECT_EQ(text_of(dom, "account-value-status"), "Online") << "a failed presence fetch leaves it so";
}

TEST_F(AccountViewTest, HydrationLeavesAHandPickedCountryAlone) {
  // The stand-in keeps records between tests: the screen's own fetch must not land later.
  stand_in().add_fault({{"path", "/v1/me"}, {"status", 500}, {"count", 1}});
  TestDom dom(AccountView, props());
  settle(dom);
  dom.click(*dom.find_by_id("account-edit-phone"));
  dom.click(*dom.find_by_id("account-country-button"));
  const std::size_t uk = country_row_for_phone("+447781123456");
  dom.click(*dom.find_by_id("account-country-" + std::to_string(uk)));
  const std::string picked(onboarding::COUNTRY_TABLE[uk].name);

  // The +44 row is already picked when this +1 number arrives. The digits must follow the record,
  // "+12125550123" becoming "2125550123", while the country stays as picked.
  cache_me({{"display_name", "Avery"}, {"phone", "+12125550123"}});
  settle(dom);
  EXPECT_EQ(dom.property(*dom.find_by_id("account-input-phone"), "value"), "2125550123")
      << "the stored number's own code is taken off";
  dom.click(*dom.find_by_id("account-save-phone"));
  EXPECT_EQ(text_of(dom, "account-value-country"), picked);
  settle(dom);  // the save's answer lands while the screen is still up
}

TEST_F(AccountViewTest, HydrationSelectsTheStoredNumbersCountry) {
  cache_me({{"display_name", "Avery"}, {"phone", "+447781123456"}});
  TestDom dom(AccountView, props());
  settle(dom);
  // Several countries share +44, so the row found by dial code has to settle on one of them. The
  // input then holds the number without the code: "+447781123456" gives "7781123456".
  const std::size_t row = country_row_for_phone("+447781123456");
  EXPECT_EQ(dial_code_of_row(row), "+44");
  EXPECT_EQ(text_of(dom, "account-value-country"), "United Kingdom") << "the main country of the code";
  dom.click(*dom.find_by_id("account-edit-phone"));
  EXPECT_EQ(dom.property(*dom.find_by_id("account-input-phone"), "value"), "7781123456");
}

TEST_F(AccountViewTest, TheLocalCopyIsWrittenOnlyAfterAnEdit) {
  seed_me({{"display_name", "Avery"}, {"username", "avery"}, {"timezone_set_at", 1}});
  cache_me({{"display_name", "Avery"}, {"username", "avery"}});
  TestDom dom(AccountView, props());
  settle(dom);
  EXPECT_FALSE(load_profile_fields("tavikaccountid7")) << "hydration alone writes nothing";

  dom.click(*dom.find_by_id("account-edit-display_name"));
  dom.input(*dom.find_by_id("account-input-display_name"), "  Avery D ");
  dom.click(*dom.find_by_id("account-save-display_name"));
  // Nothing settles between the click and this check, so the name must change without waiting for
  // the service. The spaces around the typed text are trimmed off.
  EXPECT_EQ(text_of(dom, "account-display-name"), "Avery D") << "shown at once";
  ASSERT_TRUE(load_profile_fields("tavikaccountid7"));
  EXPECT_EQ(load_profile_fields("tavikaccountid7")->display_name(), "Avery D");
  // The local copy carries the untouched username as well as the edited name.
  EXPECT_EQ(load_profile_fields("tavikaccountid7")->username(), "avery");
  settle_until(dom, [] { return stand_in().get_state("me/tavikaccountid7")["display_name"] == "Avery D"; });
  EXPECT_EQ(stand_in().get_state("me/tavikaccountid7")["display_name"], "Avery D");
}

TEST_F(AccountViewTest, DisplayNameRefusalsRevertTheInput) {
  cache_me({{"display_name", "Avery"}});
  TestDom dom(AccountView, props());
  settle(dom);
  dom.click(*dom.find_by_id("account-edit-display_name"));
  // Three spaces trim down to an empty name, and "7 Avery" starts with a digit. The editor stays
  // open after a refusal, so the second pass can type into the same input.
  for (const auto& [typed, error] :
       {std::pair{"   ", kNameEmptyError}, std::pair{"7 Avery", kNameDigitError}}) {
    dom.input(*dom.find_by_id("account-input-display_name"), typed);
    dom.click(*dom.find_by_id("account-save-display_name"));
    EXPECT_EQ(text_of(dom, "account-error-display_name"), error);
    EXPECT_EQ(dom.property(*dom.find_by_id("account-input-display_name"), "value"), "Avery");
  }
  // The limit applies while typing, before any save: 40 characters are cut to 32.
  dom.input(*dom.find_by_id("account-input-display_name"), std::string(40, 'x'));
  EXPECT_EQ(dom.property(*dom.find_by_id("account-input-display_name"), "value"), std::string(32, 'x'));
}

TEST_F(AccountViewTest, ATakenUsernameRevertsTheFieldAndSaysSo) {
  // Another account holds the name, so the refusal has to come from the service.
  stand_in().put_state("me/tavikaccountid9", {{"username", "taken"}});
  seed_me({{"display_name", "Avery"}, {"username", "avery"}, {"timezone_set_at", 1}});
  cache_me({{"display_name", "Avery"}, {"username", "avery"}});
  TestDom dom(AccountView, props());
  settle(dom);
  dom.click(*dom.find_by_id("account-edit-username"));
  // Input is normalised as it is typed: the capital is lowered and the hyphen dropped, so "Tak-en"
  // becomes "taken" and collides.
  dom.input(*dom.find_by_id("account-input-username"), "Tak-en");
  EXPECT_EQ(dom.property(*dom.find_by_id("account-input-username"), "value"), "taken");
  dom.click(*dom.find_by_id("account-save-username"));
  settle_until(dom, [&] { return text_of(dom, "account-error-username") == kUsernameTakenError; });
  EXPECT_EQ(text_of(dom, "account-error-username"), kUsernameTakenError);
  EXPECT_EQ(text_of(dom, "account-value-username"), "avery");
  EXPECT_FALSE(load_profile_fields("tavikaccountid7")) << "a refusal is no edit";
}

TEST_F(AccountViewTest, AFailedSavePutsTheFieldBackAndSaysSo) {
  seed_me({{"display_name", "Avery"}, {"bio", "old"}, {"timezone_set_at", 1}});
  cache_me({{"display_name", "Avery"}});
  // Only the save's path fails, and only once, so the profile itself still loads.
  stand_in().add_fault({{"path", "/v1/me/account"}, {"status", 500}, {"count", 1}});
  TestDom dom(AccountView, props());
  settle(dom);
  dom.click(*dom.find_by_id("account-edit-display_name"));
  dom.input(*dom.find_by_id("account-input-display_name"), "Brand New");
  dom.click(*dom.find_by_id("account-save-display_name"));
  // The new name is shown before the answer arrives, so the test waits for the toast before
  // checking that the old one is back.
  settle_until(dom, [&] { return toast_shown(dom, kSaveFailedToast); });
  EXPECT_EQ(text_of(dom, "account-display-name"), "Avery");
  EXPECT_TRUE(toast_shown(dom, kSaveFailedToast));
}

TEST_F(AccountViewTest, TheRestrictionNoticeComesBeforeThePinGate) {
  cache_me({{"display_name", "Avery"}});
  pin_gate::OCD_GATE_SIGNALS.edit_profile.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  TestDom dom(AccountView, props());
  settle(dom);
  dom.click(*dom.find_by_id("account-edit-bio"));
  EXPECT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek()) << "unrestricted: the PIN is asked";
  EXPECT_FALSE(dom.find_by_id("account-input-bio"));
  // Cleared so that a prompt found later can only come from the clicks made under the restriction.
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);

  ui_flags::ModerationRecord restriction;
  restriction.permanent = true;
  ui_flags::MODERATION_STATE.set(restriction);
  dom.settle();
  for (const char* edit : {"account-edit-display_name", "account-edit-bio", "account-avatar-edit"}) {
    // Reset on each pass, or the notice from the previous button would satisfy the check for this
    // one.
    ui_flags::REPORT_RESULT.set(std::nullopt);
    dom.click(*dom.find_by_id(edit));
    ASSERT_TRUE(ui_flags::REPORT_RESULT.peek()) << edit;
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek()->title, "Account restricted");
    EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek()) << edit;
  }
  EXPECT_FALSE(dom.find_by_id("profile-avatar-picker-input")) << "no picker while restricted";
}

TEST_F(AccountViewTest, ACancelledAvatarPickShowsNoToastAndAFailureDoes) {
  // Each answer gets its own TestDom, so scripts from the first pass cannot count in the second.
  // The empty answer stands for a cancelled pick, the "ERR:" one for a failure.
  for (const char* answer : {"", "ERR:quota"}) {
    TestDom dom(AccountView, props());
    settle(dom);
    dom.fire(*dom.find_by_id("profile-avatar-picker-input"), "change", veltra::FormData{});
    std::shared_ptr<veltra::testing::FakeScript> staging;
    for (const auto& script : dom.document().scripts())
      if (script->source().find("stagePickedImage") != std::string::npos) staging = script;
    ASSERT_TRUE(staging);
    // Plays the page's side of the staging script, which is what the screen waits for after the
    // change event.
    staging->page_send(answer);
    settle(dom);
    EXPECT_EQ(toast_shown(dom, "Avatar update failed"), std::string(answer) != "") << answer;
  }
}

TEST_F(AccountViewTest, TheInspectedAccountIsShownReadOnly) {
  TestDom dom(LeAccountView, {.on_back = [] {}});
  EXPECT_TRUE(dom.find_by_text("No data loaded yet."));

  api::MeResp record;
  record.set_display_name("");
  record.set_username("suspect");
  // 1536 bytes divided by 1024 is the 1.5 KB expected below.
  record.set_storage_used_bytes(1536);
  record.mutable_moderation()->set_muted(true);
  // The write names the inspection generation it belongs to, and the assertion makes sure it was
  // accepted before the view is checked.
  ASSERT_TRUE(le_inspect_data::write_le_inspect(le_inspect_data::le_inspect_generation(),
                                                le_inspect_data::LE_INSPECT_ACCOUNT, record));
  dom.settle();
  EXPECT_EQ(text_of(dom, "le-account-name"), "(no display name set)");
  EXPECT_EQ(text_of(dom, "le-account-username"), "@suspect");
  EXPECT_NE(text_of(dom, "le-account-storage").find("1.5 KB"), std::string::npos);
  EXPECT_NE(text_of(dom, "le-account-moderation").find("Muted \u2014 no end date reported"),
            std::string::npos);
  EXPECT_NE(text_of(dom, "le-account-country").find("(unknown)"), std::string::npos);
  EXPECT_FALSE(dom.find_by_attribute("type", "text")) << "no editor";

  store::LeInspectionState next;
  next.set_target_tavikaccountid("tavikaccountid8");
  // Entering another inspection must hide the record written before it, even though nothing here
  // clears that record explicitly.
  le_mode::enter_le_inspection(next);
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("No data loaded yet.")) << "an earlier inspection's record is not shown";
}

}  // namespace
}  // namespace tavik::profile
