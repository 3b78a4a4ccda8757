/*
 * Checks the quoting of the renewal script's constants and the lenient reading of its answer,
 * where a field of the wrong type reads as absent and leaves the other fields alone.
 */
#include "src/ui/accounts_api/session_renewal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavik::accounts_api {
namespace {

using nlohmann::json;

TEST(SessionRenewalScript, QuotesItsTextsAndRefusesInvalidUtf8) {
  const auto script =
      build_session_renewal_script(R"({"email":"</script>\u2028"})", 600, "https://a.test/session\"+x");
  ASSERT_TRUE(script);
  EXPECT_THAT(*script, ::testing::StartsWith(R"(const sessionText = "{\"email\":\"\u003c/script>)"));
  EXPECT_THAT(*script, ::testing::HasSubstr("const marginSecs = 600;\n"));
  EXPECT_THAT(*script, ::testing::HasSubstr(R"(const sessionUrl = "https://a.test/session\"+x";)"));
  // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that is cut short here;
  // one bad text of the two is enough to refuse.
  EXPECT_FALSE(build_session_renewal_script("\xff", 600, "u"));
  EXPECT_FALSE(build_session_renewal_script("{}", 600, "\xc3"));
}

TEST(RenewalResult, ReadsOnlyWhatItsTypesAllow) {
  const json session = {
      {"tavikaccountid", "tavikaccountid7"}, {"access_token", "a"}, {"expires_at", nullptr}};
  // The last two flags say whether the optionals hold a value; whose session was merged is checked
  // after the loop.
  struct Case {
    json answer;
    bool ok;
    bool refused;
    bool merged;
  } cases[] = {
      {{{"ok", true}, {"merged", session}}, true, false, true},
      {{{"ok", false}, {"merged", session}}, false, false, true},  // stored whatever ok says
      {{{"ok", 1}, {"merged", {{"access_token", 1}}}}, false, false, false},
      {{{"ok", false}, {"refused_body", json::object()}}, false, true, false},
      {{{"ok", false}, {"refused_body", "text"}}, false, true, false},
      {{{"merged", "{}"}}, false, false, false},  // a text is no session
      {json::array({true}), false, false, false},
      {json(), false, false, false},
  };
  for (const Case& c : cases) {
    const RenewalResult r = decode_renewal_result(c.answer);
    EXPECT_EQ(r.ok, c.ok) << c.answer;
    EXPECT_EQ(r.refused_body.has_value(), c.refused) << c.answer;
    EXPECT_EQ(r.merged.has_value(), c.merged) << c.answer;
  }
  EXPECT_EQ(decode_renewal_result({{"merged", session}}).merged->tavikaccountid(), "tavikaccountid7");
}

}  // namespace
}  // namespace tavik::accounts_api
