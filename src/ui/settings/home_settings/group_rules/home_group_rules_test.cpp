#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::home_settings {
namespace {

constexpr HomeGroupRules kAllOff{false, false, false, false, false};

TEST(HomeGroupRulesBytes, AnAllOffRuleIsAnEntryWithoutAValueAndEachTrueFlagCostsTwoBytes) {
  using namespace std::string_literals;
  EXPECT_EQ(encode_home_group_rules({{"g", kAllOff}}), "\x0a\x03\x0a\x01g"s);
  // The outer length 0x0d is 13: three bytes for the key g, two that open the rule, and eight for
  // its four true flags.
  EXPECT_EQ(encode_home_group_rules({{"g", HomeGroupRules{}}}),
            "\x0a\x0d\x0a\x01g\x12\x08\x10\x01\x18\x01\x20\x01\x28\x01"s)
      << "the default: four true flags, eight bytes";
  EXPECT_EQ(encode_home_group_rules({{"g", HomeGroupRules{true, false, false, false, false}}}),
            "\x0a\x07\x0a\x01g\x12\x02\x08\x01"s);
  EXPECT_EQ(encode_home_group_rules({}), "");

  // Read back: the all-off entry stays all off, not the default.
  const HomeGroupRulesMap rules{
      {"a", kAllOff}, {"b", HomeGroupRules{}}, {"c", {true, false, true, false, true}}};
  EXPECT_EQ(decode_home_group_rules(encode_home_group_rules(rules)), rules);
  EXPECT_EQ(decode_home_group_rules("\x0a\x03\x0a\x01g"s), (HomeGroupRulesMap{{"g", kAllOff}}));
  // The length announces nine bytes and none follow, so the result is nullopt, which a caller can
  // tell apart from a valid empty map.
  EXPECT_EQ(decode_home_group_rules("\x0a\x09"s), std::nullopt);
}

class HomeGroupRulesStore : public api::StandInTest {
 protected:
  static nlohmann::json pushes() { return stand_in().requests("chat_api", "/v1/me/notification-prefs"); }
};

TEST_F(HomeGroupRulesStore, AbsentOrUndecodableReadsEmptyAndSavedRulesSurviveAReload) {
  EXPECT_TRUE(load_home_group_rules().empty());
  store::StringValue not_rules;
  not_rules.set_value(std::string("\xff\xff\xff", 3));
  app_client_store::set_value(kHomeGroupRulesKey, not_rules);
  EXPECT_TRUE(load_home_group_rules().empty());

  save_home_group_rules({{"g1", kAllOff}, {"g2", HomeGroupRules{}}});
  EXPECT_EQ(load_home_group_rules(), (HomeGroupRulesMap{{"g1", kAllOff}, {"g2", HomeGroupRules{}}}));
}

TEST_F(HomeGroupRulesStore, AChangeInsertsTheDefaultThenSetsTheSignalPushesTheGroupAndStoresTheWholeMap) {
  // g0 lives only in the signal: the store is written from the signal.
  HOME_GROUP_RULES.set({{"g0", kAllOff}});
  // Index 2 is everyone. g1 has no rule, so the default (false, true, true, true, true) is
  // inserted first and then becomes (false, true, false, true, true).
  change_group_rule(HOME_GROUP_RULES.signal(), "g1", 2, false);

  const HomeGroupRulesMap expected{{"g0", kAllOff}, {"g1", HomeGroupRules{false, true, false, true, true}}};
  EXPECT_EQ(HOME_GROUP_RULES.peek(), expected);
  EXPECT_EQ(load_home_group_rules(), expected);

  // The request goes out in the background and has to be awaited; the signal and the store are
  // checked above without waiting because both are written before change_group_rule returns.
  ASSERT_TRUE(veltra::testing::run_until([] { return pushes().size() == 1; }));
  const nlohmann::json prefs = stand_in().get_state("notification-prefs").at("prefs").begin().value();
  EXPECT_EQ(prefs.at("g1"),
            (nlohmann::json{{"all", true}, {"everyone", false}, {"you", true}, {"role", true}}))
      << "without dm_fr";
  EXPECT_EQ(pushes().size(), 1u) << "only the changed group";
}

}  // namespace
}  // namespace tavik::home_settings
