/*
 * Runs the country detectors against a fake page that answers their scripts with a chosen value,
 * and compares what they return or store with rows of COUNTRY_TABLE. A test installs a
 * FakeDocument, tells it through play what to answer, then runs the detector's task with run_task.
 * Two of the detectors leave their result in a global signal that outlasts the page, so a test
 * that detects again resets the signals where an earlier result would count as known.
 */
#include "src/ui/state/tz_detect/country_detect.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/ui/chat_list/chat_list_stores/home_country.h"
#include "src/ui/chat_list/phone_country/phone_country.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::tz_detect {
namespace {

using chat_list::PHONE_COUNTRY_SELECTION;

// An unknown name marks the test as failed but still yields row 0, a valid row, so the case tables
// can be built and the failure message is what tells the two apart.
std::size_t row_named(std::string_view name) {
  for (std::size_t row = 0; row < onboarding::COUNTRY_TABLE.size(); ++row) {
    if (onboarding::COUNTRY_TABLE[row].name == name) return row;
  }
  ADD_FAILURE() << "no row " << name;
  return 0;
}

// The page's part: the script's first value, or a script that failed.
struct Answer {
  std::optional<nlohmann::json> sent;  // none: the script threw and let go
};

// The handler holds its own copy of the answer because it runs later, when the detector evaluates
// its script.
void play(veltra::testing::FakeDocument& page, const Answer& answer) {
  page.on_evaluate([answer](veltra::testing::FakeScript& script) {
    // A JSON null still counts as sent; only nullopt takes the throwing branch.
    if (answer.sent) {
      script.page_send(*answer.sent);
    } else {
      script.page_throw("TypeError: Load failed");
      script.page_drop();
    }
  });
}

// A fresh account on both sides of a test keeps stored choices from passing between tests.
class CountryDetect : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Space around the code is dropped, but the plus sign, a known code and a JSON string are
// required: " +65\n" finds row 0, while "65" and the number 65 find nothing.
TEST_F(CountryDetect, CallingCodeTakesTheMainRowOfThatDialCode) {
  struct Case {
    Answer answer;
    std::optional<std::size_t> row;
  } cases[] = {
      {{"+1"}, row_named("United States")},  // of seventeen
      {{"+44"}, row_named("United Kingdom")},
      {{"+39"}, row_named("Italy")},
      {{" +65\n"}, 0},
      {{"+7"}, row_named("Russia")},
      {{"65"}, std::nullopt},  // the service must write the plus sign
      {{"+999"}, std::nullopt},
      {{""}, std::nullopt},  // failed, slow or no JSON: the script sends ""
      {{"  "}, std::nullopt},
      {{65}, std::nullopt},
      {{nullptr}, std::nullopt},
      {{std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) {
    veltra::testing::FakeDocument page;
    // Declared after the page, so it is destroyed first, while the page still exists.
    veltra::DocumentInstallation installed(page);
    play(page, c.answer);
    EXPECT_EQ(veltra::testing::run_task(detect_country_calling_code()), c.row)
        << (c.answer.sent ? c.answer.sent->dump() : "threw");
    // One script even for a useless answer: the detector does not ask again.
    EXPECT_EQ(page.scripts().size(), 1u);
  }
}

// Letter case and surrounding space do not matter, the length does: " gb\n" selects the United
// Kingdom, "GBR" and "G" select nothing. "ZZ" has the right form but no row. The result is read
// from the signal, as the task's own result is not used.
TEST_F(CountryDetect, CountryCodeSelectsTheRowWhoseFlagSpellsIt) {
  const std::size_t gb = row_named("United Kingdom");
  struct Case {
    Answer answer;
    std::optional<std::size_t> selected;
  } cases[] = {
      {{"GB"}, gb},
      {{"gb"}, gb},
      {{" GB "}, gb},
      {{" gb\n"}, gb},
      {{"Sg"}, 0},
      {{"US"}, row_named("United States")},
      {{"GBR"}, std::nullopt},
      {{"G"}, std::nullopt},
      {{""}, std::nullopt},
      {{"ZZ"}, std::nullopt},
      {{"é"}, std::nullopt},  // two bytes, no letters
      {{44}, std::nullopt},
      {{std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A selection left by the case before would be kept without asking, so "Sg" would still show
    // the United Kingdom's row.
    veltra::reset_all_global_signals();
    veltra::testing::FakeDocument page;
    veltra::DocumentInstallation installed(page);
    play(page, c.answer);
    veltra::testing::run_task(detect_country_code());
    EXPECT_EQ(PHONE_COUNTRY_SELECTION.peek(), c.selected)
        << (c.answer.sent ? c.answer.sent->dump() : "threw");
  }
}

TEST_F(CountryDetect, ACountryAlreadyChosenIsKeptWithoutAsking) {
  PHONE_COUNTRY_SELECTION.set(5);
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  // An answer is ready, so an empty script list shows that the detector stopped before asking, not
  // that the page was silent.
  play(page, {"GB"});
  veltra::testing::run_task(detect_country_code());
  EXPECT_EQ(PHONE_COUNTRY_SELECTION.peek(), 5u);
  EXPECT_TRUE(page.scripts().empty());
}

TEST_F(CountryDetect, TheHomeCountryIsTheCallingCodesMainRowUnlessOneIsKnown) {
  using chat_list::HOME_COUNTRY_INDEX;
  // Returns how many scripts one detection started. The page is new on each call, while
  // HOME_COUNTRY_INDEX carries over to the next one.
  const auto detect = [](const Answer& answer) {
    veltra::testing::FakeDocument page;
    veltra::DocumentInstallation installed(page);
    play(page, answer);
    veltra::testing::run_task(detect_home_country());
    return page.scripts().size();
  };
  EXPECT_EQ(detect({"+1"}), 1u);
  EXPECT_EQ(HOME_COUNTRY_INDEX.peek(), row_named("United States"));
  EXPECT_EQ(detect({"+44"}), 0u) << "a known country is kept without asking";
  EXPECT_EQ(HOME_COUNTRY_INDEX.peek(), row_named("United States"));

  // Forgets the United States, so that this detection has no known country to fall back on.
  veltra::reset_all_global_signals();
  detect({""});
  EXPECT_EQ(HOME_COUNTRY_INDEX.peek(), std::nullopt) << "nothing detected, nothing known";
}

TEST_F(CountryDetect, ScriptsAskTheConfiguredServices) {
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  play(page, {""});
  veltra::testing::run_task(detect_country_calling_code());
  veltra::testing::run_task(detect_country_code());
  // Stops the test here on a wrong count, since the lines below index both scripts. They stand in
  // call order: calling code first, country code second.
  ASSERT_EQ(page.scripts().size(), 2u);
  const auto& geolocation = config::app_config().ip_geolocation;
  EXPECT_TRUE(page.scripts()[0]->source().starts_with("const endpoint = \"" + geolocation.calling_code_url +
                                                      "\";\n"));
  EXPECT_NE(page.scripts()[0]->source().find("country_calling_code"), std::string::npos);
  EXPECT_TRUE(
      page.scripts()[1]->source().starts_with("const endpoint = \"" + geolocation.country_url + "\";\n"));
  EXPECT_NE(page.scripts()[1]->source().find("response.ok"), std::string::npos);
  // Whatever the endpoint holds stays one string constant.
  EXPECT_TRUE(
      calling_code_script("x\";alert(1);//").starts_with("const endpoint = \"x\\\";alert(1);//\";\n"));
}

}  // namespace
}  // namespace tavik::tz_detect
