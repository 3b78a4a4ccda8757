#include "src/ui/onboarding/onboarding_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/base64.h"
#include "src/models/clock.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/pending_signup.pb.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "src/ui/onboarding/country_table/handle_words.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/full_screen_page.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::onboarding {
namespace {

using Json = nlohmann::json;
using veltra::testing::FakeScript;
using veltra::testing::TestDom;

constexpr const char* kAccount = "tavikaccountid7";

std::size_t row_of(std::string_view name) {
  for (std::size_t row = 0; row < COUNTRY_TABLE.size(); ++row)
    if (COUNTRY_TABLE[row].name == name) return row;
  ADD_FAILURE() << name;
  return 0;
}

class OnboardingTest : public api::StandInTest {
 protected:
  void TearDown() override {
    dom_.reset();
    StandInTest::TearDown();
  }

  static void sign_out_here() { app_client_store::remove_value("tavikaccountid_session"); }
  static void store_pending(std::string token, std::string email, std::string hint = "") {
    store::PendingSignupState pending;
    pending.set_token(std::move(token));
    pending.set_email(std::move(email));
    pending.set_display_name_hint(std::move(hint));
    app_client_store::set_value("app_pending_signup", pending);
  }

  void mount() {
    dom_ = std::make_unique<TestDom>(OnboardingScreen, OnboardingScreenProps{.on_done = [this] { ++done_; }});
    // The page clock runs at UTC+8.
    dom_->document().on_evaluate([](FakeScript& script) {
      if (script.source().find("getTimezoneOffset") != std::string::npos) script.page_send("-480");
    });
    dom_->settle();
  }

  FakeScript* script_with(std::string_view marker) {
    for (const auto& script : dom_->document().scripts())
      if (script->source().find(marker) != std::string_view::npos) return script.get();
    return nullptr;
  }
  // The network's country, as the page reports it.
  void detect(std::string code) {
    FakeScript* script = script_with("country_calling_code");
    ASSERT_TRUE(script);
    script->page_send(std::move(code));
    dom_->settle();
  }
  void answer_signup(const std::function<void(FakeScript&)>& page) {
    FakeScript* script = script_with("signupUrl");
    ASSERT_TRUE(script);
    page(*script);
    dom_->settle();
  }
  void wait_until_done() {
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom_->settle();
      return done_ > 0;
    }));
  }

  // The account refreshes the writes start end before the next case.
  void settle_background() {
    ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks_; }));
  }

  veltra::ElementId el(std::string_view id) const {
    auto found = dom_->find_by_id(id);
    EXPECT_TRUE(found) << id;
    return found.value_or(veltra::ElementId{});
  }
  bool has(std::string_view id) const { return dom_->find_by_id(id).has_value(); }
  std::string text(std::string_view id) const { return dom_->text(el(id)); }
  std::string field(std::string_view id) const { return dom_->property(el(id), "value").value_or(""); }
  bool continue_enabled() const { return !dom_->attribute(el("onboarding-continue"), "disabled"); }
  void type(std::string_view id, std::string value) { dom_->input(el(id), std::move(value)); }
  void pick(std::string_view country) {
    if (!has("onboarding-country-list")) dom_->click(el("onboarding-country-button"));
    dom_->click(*dom_->find_by_key("onboarding-country-" + std::to_string(row_of(country))));
  }
  void press_continue() { dom_->click(el("onboarding-continue")); }

  // The account writes the stand-in received, in order, without the reads.
  std::vector<Json> account_writes() const {
    static const std::set<std::string> writes = {"/v1/me/account", "/v1/account/phone", "/v1/me/username",
                                                 "/v1/me/timezone"};
    std::vector<Json> out;
    for (const Json& request : stand_in().requests("chat_api"))
      if (writes.contains(request["path"].get<std::string>())) out.push_back(request);
    return out;
  }
  template <typename Record>
  static Record body_of(const Json& request) {
    Record record;
    EXPECT_TRUE(record.ParseFromString(
        models::decode_base64_standard(request["body_base64"].get<std::string>()).value_or("")));
    return record;
  }

  std::unique_ptr<TestDom> dom_;
  int done_ = 0;
  std::size_t tasks_ = veltra::testing::live_task_count();
};

TEST_F(OnboardingTest, TheHeaderNamesTheSignUpAndABlankTokenCountsAsNone) {
  sign_out_here();
  store_pending("tok", "new@tavik.test", "  Anna Lee  ");
  mount();
  EXPECT_TRUE(ui_flags::FULL_SCREEN_PAGE_ACTIVE.peek());
  EXPECT_EQ(text("onboarding-subtitle"), "Signed in as new@tavik.test. A couple of things before we go.");
  EXPECT_EQ(field("onboarding-name"), "Anna Lee");
  EXPECT_EQ(text("onboarding-continue"), "Continue to tavik");
  dom_.reset();
  EXPECT_FALSE(ui_flags::FULL_SCREEN_PAGE_ACTIVE.peek());

  store_pending("  ", "new@tavik.test", "Anna Lee");
  mount();
  EXPECT_EQ(text("onboarding-subtitle"), "Sign in first, then come back to this page.");
  EXPECT_EQ(field("onboarding-name"), "");
  type("onboarding-name", "Anna Lee");
  type("onboarding-phone", "81234567");
  ASSERT_TRUE(continue_enabled());
  press_continue();
  EXPECT_EQ(text("onboarding-error"), "Signup session expired. Please sign in again.");
  EXPECT_FALSE(script_with("signupUrl"));
  EXPECT_EQ(done_, 0);
}

TEST_F(OnboardingTest, TheNameMustNotStartWithADigitAndNeedsFiveCharactersOnClick) {
  store_pending("tok", "new@tavik.test");
  mount();
  type("onboarding-phone", "81234567");
  type("onboarding-name", " 7dwarves");
  EXPECT_FALSE(continue_enabled());
  press_continue();
  EXPECT_FALSE(has("onboarding-error")) << "a disabled button says nothing";

  type("onboarding-name", "Ann");
  ASSERT_TRUE(continue_enabled());
  press_continue();
  EXPECT_EQ(text("onboarding-error"), "Display name must be at least 5 characters.");
  EXPECT_FALSE(script_with("signupUrl"));

  // Five characters, not five bytes; the field keeps 32 characters.
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "\u00e9";
  type("onboarding-name", long_name);
  EXPECT_EQ(field("onboarding-name"), long_name.substr(0, 64));
  EXPECT_EQ(first_chars("\u00e9t\u00e9s", 5), "\u00e9t\u00e9s");
}

TEST_F(OnboardingTest, TheNumberFieldKeepsDigitsUpToTheCountrysLongestNumber) {
  store_pending("tok", "new@tavik.test");
  mount();
  EXPECT_EQ(dom_->attribute(el("onboarding-phone"), "placeholder"), "8123 4567");
  EXPECT_EQ(dom_->attribute(el("onboarding-phone"), "maxlength"), "8");
  type("onboarding-phone", "8a1-2 b");
  EXPECT_EQ(field("onboarding-phone"), "812");
  type("onboarding-phone", "812345678901234");
  EXPECT_EQ(field("onboarding-phone"), "81234567");

  pick("United States");
  EXPECT_EQ(dom_->attribute(el("onboarding-phone"), "maxlength"), "10");
  EXPECT_EQ(dom_->attribute(el("onboarding-phone"), "placeholder"), "268 464 1234");
  type("onboarding-phone", "(268) 464-1234 99");
  EXPECT_EQ(field("onboarding-phone"), "2684641234");
  type("onboarding-name", "Anna Lee");
  EXPECT_TRUE(continue_enabled());
  type("onboarding-phone", "1684641234");
  EXPECT_FALSE(continue_enabled()) << "no +1 number begins with 1";
}

TEST_F(OnboardingTest, DetectionSetsTheCountryUntilTheUserPicksOne) {
  store_pending("tok", "new@tavik.test");
  mount();
  EXPECT_NE(text("onboarding-country-button").find("+65"), std::string::npos);
  detect("+1");
  EXPECT_NE(text("onboarding-country-button").find(std::string(COUNTRY_TABLE[row_of("United States")].flag)),
            std::string::npos)
      << "the main +1 row";

  dom_.reset();
  mount();
  dom_->click(el("onboarding-country-button"));
  ASSERT_TRUE(has("onboarding-country-list"));
  EXPECT_EQ(veltra::testing::element_children(dom_->node(el("onboarding-country-list"))).size(),
            kCountryCount);
  EXPECT_EQ(dom_->style(*dom_->find_by_key("onboarding-country-0"), "background"), "#3F4147");
  dom_->click(el("onboarding-country-list"));
  EXPECT_TRUE(has("onboarding-country-list")) << "a click inside the list keeps it open";
  pick("United Kingdom");
  EXPECT_FALSE(has("onboarding-country-list"));
  detect("+7");
  EXPECT_NE(text("onboarding-country-button").find("+44"), std::string::npos) << "the pick stays";
  EXPECT_EQ(dom_->attribute(el("onboarding-phone"), "placeholder"), "7781 123456");
}

TEST_F(OnboardingTest, ASpentTokenSignsOutWithoutAWord) {
  store_pending("tok", "new@tavik.test");
  mount();
  type("onboarding-name", "Anna Lee");
  type("onboarding-phone", "81234567");
  press_continue();
  EXPECT_EQ(text("onboarding-continue"), "Creating account\u2026");
  answer_signup([](FakeScript& s) {
    s.page_return(
        {{"ok", false}, {"message", "pending_expired"}, {"session", nullptr}, {"status", "pending_expired"}});
  });
  EXPECT_EQ(done_, 1);
  EXPECT_FALSE(has("onboarding-error"));
  EXPECT_FALSE(app_client_store::get_value<store::PendingSignupState>("app_pending_signup"));
  EXPECT_FALSE(identity::load_account_session());
  EXPECT_TRUE(identity::signed_out_stamp_set());
}

TEST_F(OnboardingTest, ARefusalKeepsThePendingSignUpAndShowsItsText) {
  const std::string banned = "Account new@tavik.test is banned until 2027-01-01.";
  struct Case {
    std::function<void(FakeScript&)> page;
    std::string error;
  } cases[] = {
      {[&](FakeScript& s) {
         s.page_return({{"ok", false}, {"message", banned}, {"session", nullptr}, {"status", ""}});
       },
       banned},
      {[](FakeScript& s) { s.page_throw("boom"); }, "Could not reach signup service."},
      {[](FakeScript& s) { s.page_return(7); }, "Could not read finalize response."},
  };
  for (const auto& c : cases) {
    sign_out_here();
    store_pending("tok", "new@tavik.test");
    done_ = 0;
    mount();
    type("onboarding-name", "Anna Lee");
    type("onboarding-phone", "81234567");
    press_continue();
    answer_signup(c.page);
    EXPECT_EQ(text("onboarding-error"), c.error);
    EXPECT_EQ(text("onboarding-continue"), "Continue to tavik");
    EXPECT_TRUE(continue_enabled());
    EXPECT_TRUE(login::load_pending_signup());
    EXPECT_FALSE(identity::load_account_session());
    EXPECT_EQ(done_, 0);
    dom_.reset();
  }
  EXPECT_TRUE(account_writes().empty());
}

TEST_F(OnboardingTest, ASignUpStoresTheSessionThenFillsInTheAccount) {
  const struct {
    const char* what;
    bool timezone_set;
  } cases[] = {{"a new account", false}, {"a time zone the service knows", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stand_in().reset();
    sign_out_here();
    app_client_store::remove_value(local_store::kMeCacheKey);
    Json record = Json::object();
    if (c.timezone_set) record["timezone_set_at"] = 1767225600;
    stand_in().put_state(std::string("me/") + kAccount, record);
    store_pending("tok\"en", "new@tavik.test");
    ui_flags::ONBOARDING_REQUEST.set(true);
    done_ = 0;
    mount();
    type("onboarding-name", "  Anna Lee ");
    pick("United Kingdom");
    type("onboarding-phone", "7781123456");
    const std::string handle = handle_suggestion(models::now_unix_ms());
    press_continue();

    FakeScript* signup = script_with("signupUrl");
    ASSERT_TRUE(signup);
    EXPECT_NE(signup->source().find("const pendingToken = \"tok\\\"en\";"), std::string::npos);
    EXPECT_NE(signup->source().find("const phone = \"+447781123456\";"), std::string::npos);
    EXPECT_NE(signup->source().find("const handleSuggestion = \"" + handle + "\";"), std::string::npos);
    answer_signup([](FakeScript& s) {
      s.page_return(
          {{"ok", true},
           {"message", "Signup complete."},
           {"session",
            {{"tavikaccountid", kAccount}, {"email", "new@tavik.test"}, {"access_token", kAccount}}},
           {"status", ""}});
    });
    wait_until_done();
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(identity::signed_in_account_id(), kAccount);
    EXPECT_FALSE(login::load_pending_signup());
    EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());
    EXPECT_EQ(text("onboarding-continue"), "Creating account\u2026") << "the shell replaces the screen";
    const auto fields = profile::load_profile_fields(profile::session_account_id());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->display_name(), "Anna Lee");
    EXPECT_EQ(fields->phone(), "+447781123456");
    EXPECT_EQ(fields->username(), handle);

    const std::vector<Json> writes = account_writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0]["path"], "/v1/me/account");
    const auto update = body_of<api::AccountUpdate>(writes[0]);
    EXPECT_EQ(update.display_name(), "Anna Lee");
    EXPECT_EQ(update.country(), "United Kingdom");
    EXPECT_FALSE(update.has_bio());
    EXPECT_EQ(writes[1]["path"], "/v1/account/phone");
    EXPECT_EQ(body_of<api::TextBody>(writes[1]).text(), "+447781123456");
    bool timezone = false;
    for (std::size_t i = 2; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i]["path"], "/v1/me/timezone") << "no user name with a token";
      timezone = timezone || body_of<api::SetTimezoneRequest>(writes[i]).timezone_offset_minutes() == 480;
    }
    EXPECT_EQ(timezone, !c.timezone_set);
    dom_.reset();
    settle_background();
  }
}

TEST_F(OnboardingTest, ASignedInAccountGetsAUserNameOnlyWhenItHasNone) {
  const struct {
    const char* cached_username;
    bool sends_username;
  } cases[] = {{" ", true}, {"seven", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cached_username);
    stand_in().reset();
    sign_in(kAccount);
    stand_in().put_state(std::string("me/") + kAccount,
                         {{"username", c.cached_username}, {"timezone_set_at", 1}});
    api::MeResp me;
    me.set_tavikaccountid(kAccount);
    me.set_username(c.cached_username);
    me.set_display_name("Seven Seas");
    me.set_timezone_set_at(1);
    app_client_store::set_value(local_store::kMeCacheKey, me);
    ui_flags::ONBOARDING_REQUEST.set(true);
    done_ = 0;
    mount();
    EXPECT_EQ(text("onboarding-subtitle"), "Sign in first, then come back to this page.");
    EXPECT_EQ(field("onboarding-name"), "Seven Seas");
    detect("+44");  // detected, not picked: the main +44 row
    type("onboarding-phone", "7781123456");
    press_continue();
    wait_until_done();
    EXPECT_FALSE(script_with("signupUrl"));
    EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());

    const std::vector<Json> writes = account_writes();
    std::vector<std::string> paths;
    for (const Json& w : writes) paths.push_back(w["path"]);
    if (c.sends_username) {
      ASSERT_EQ(paths, (std::vector<std::string>{"/v1/me/username", "/v1/me/account", "/v1/account/phone"}));
      EXPECT_EQ(body_of<api::TextBody>(writes[0]).text().find('-') != std::string::npos, true);
    } else {
      ASSERT_EQ(paths, (std::vector<std::string>{"/v1/me/account", "/v1/account/phone"}));
    }
    EXPECT_EQ(body_of<api::AccountUpdate>(writes[paths.size() - 2]).country(), "United Kingdom");
    dom_.reset();
    settle_background();
  }
}

}  // namespace
}  // namespace tavik::onboarding
