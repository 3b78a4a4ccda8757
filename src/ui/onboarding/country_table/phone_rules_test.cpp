#include "src/ui/onboarding/country_table/phone_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::onboarding {
namespace {

TEST(PhoneRules, EveryDialCodeHasOneRuleAndOneExampleAndNothingElseHas) {
  std::set<std::string_view> table_codes;
  for (const CountryRow& row : COUNTRY_TABLE) table_codes.insert(row.dial_code);

  std::set<std::string> rule_codes;
  for (const PhoneRule& rule : PHONE_RULES) {
    EXPECT_TRUE(rule_codes.insert("+" + std::string(rule.code)).second) << "twice: " << rule.code;
    EXPECT_GT(rule.max_length(), 0u) << rule.code;
    EXPECT_FALSE(rule.leading.empty()) << rule.code;
  }
  std::set<std::string_view> example_codes;
  for (const PhoneExample& example : PHONE_EXAMPLES)
    EXPECT_TRUE(example_codes.insert(example.dial_code).second) << "twice: " << example.dial_code;

  EXPECT_EQ(rule_codes, std::set<std::string>(table_codes.begin(), table_codes.end()));
  EXPECT_EQ(example_codes, table_codes);
  for (std::string_view code : table_codes) {
    EXPECT_TRUE(phone_rule_for(code)) << code;
    EXPECT_NE(example_phone_number(code), "123 456 7890") << code;
  }
}

TEST(PhoneRules, ADialCodeIsTrimmedAndLosesItsPlusSignsButMustMatchWhole) {
  struct Case {
    const char* code;
    bool found;
  } cases[] = {{"+65", true},  {" +65", true}, {"65", true}, {"++65", true}, {"+65\t", true},
               {"650", false}, {"+6", false},  {"", false},  {"+", false},   {"6 5", false}};
  for (const auto& c : cases) {
    const auto rule = phone_rule_for(c.code);
    ASSERT_EQ(rule.has_value(), c.found) << c.code;
    if (!rule) continue;
    EXPECT_EQ(rule->code, "65");
    EXPECT_EQ(rule->lengths, lengths(8));
    EXPECT_EQ(rule->leading, "89");
  }
}

TEST(PhoneRules, TheLongestAllowedNumberBoundsTheField) {
  EXPECT_EQ(max_phone_digits("+43"), 13u);
  EXPECT_EQ(max_phone_digits("+1"), 10u);
  EXPECT_EQ(max_phone_digits("+65"), 8u);
  EXPECT_EQ(max_phone_digits("+999"), 0u);
}

TEST(PhoneRules, ExamplesMatchTheCodeExactly) {
  EXPECT_EQ(example_phone_number("+65"), "8123 4567");
  EXPECT_EQ(example_phone_number("+44"), "7781 123456");
  EXPECT_EQ(example_phone_number(" +65"), "123 456 7890");
  EXPECT_EQ(example_phone_number("65"), "123 456 7890");
  EXPECT_EQ(example_phone_number("+999"), "123 456 7890");
}

TEST(PhoneRules, ValidityTakesLengthFirstDigitAndRepeatedDigits) {
  struct Case {
    const char* code;
    const char* digits;
    bool valid;
  } cases[] = {
      {"+65", "81234567", true},
      {"+65", "91234567", true},
      {"+65", "01234567", false},
      {"+65", "88888888", false},
      {"+65", "8123456", false},
      {"+65", "812345678", false},
      {"+65", "", false},
      {"+225", "0123456789", true},
      {"+225", "7123456789", false},
      {"+1", "2684641234", true},
      {"+1", "2684641", true},
      {"+1", "1684641234", false},
      {"+1", "26846412", false},
      {"+44", "7781123456", true},
      {"+999", "81234567", false},
      {"+992", "0123456789", false},  // ten digits: the rule allows nine
      {"+992", "012345678", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_valid_phone_number(c.code, c.digits), c.valid) << c.code << " " << c.digits;
}

TEST(PhoneRules, StartsWithDigitLooksPastWhiteSpace) {
  EXPECT_TRUE(starts_with_digit("7 dwarves"));
  EXPECT_TRUE(starts_with_digit("  0ne"));
  EXPECT_FALSE(starts_with_digit("Anna 7"));
  EXPECT_FALSE(starts_with_digit(""));
  EXPECT_FALSE(starts_with_digit(" \t "));
  EXPECT_FALSE(starts_with_digit("\u0661 Arabic-Indic one"));
}

}  // namespace
}  // namespace tavik::onboarding
