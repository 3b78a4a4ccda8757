#pragma once
// What a national phone number may look like per calling code: the lengths a
// number may have and the digits it may begin with, for the pickers' number
// fields. One rule for each dial code of the country table. Pure functions
// over constant data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::onboarding {

struct PhoneRule {
  std::string_view code;      // the calling code's digits, no "+"
  std::uint32_t lengths = 0;  // bit n set: a number of n digits is allowed
  std::string_view leading;   // the digits a number may begin with
  bool allows_length(std::size_t n) const { return n < 32 && (lengths >> n & 1u) != 0; }
  std::size_t max_length() const;
};

// The lengths of a rule as its bit set: lengths(7, 10).
template <typename... N>
constexpr std::uint32_t lengths(N... n) {
  return ((std::uint32_t{1} << n) | ...);
}

inline constexpr std::size_t kPhoneRuleCount = 193;

// The rules in search order, and the sample numbers by dial code ("+65").
extern const std::array<PhoneRule, kPhoneRuleCount> PHONE_RULES;

struct PhoneExample {
  std::string_view dial_code;
  std::string_view sample;
};
extern const std::array<PhoneExample, kPhoneRuleCount> PHONE_EXAMPLES;

// The rule of a dial code: white space trimmed, every leading "+" removed,
// then the digits must equal a rule's code exactly ("+65", " +65", "65" and
// "++65" find the same rule, "650" none).
std::optional<PhoneRule> phone_rule_for(std::string_view dial_code);

// The longest number the dial code's rule allows; 0 for a code without one.
std::size_t max_phone_digits(std::string_view dial_code);

// Whether the national number (digits only, in order) is plausible for the
// dial code: not empty, not one digit repeated, and of an allowed length
// and first digit.
bool is_valid_phone_number(std::string_view dial_code, std::string_view digits);

// The sample number of the number field's placeholder ("8123 4567" for
// "+65"). The code is compared exactly, "+" included and nothing trimmed;
// any other text gives "123 456 7890".
std::string_view example_phone_number(std::string_view dial_code);

// Whether the text's first character after white space is '0' to '9'.
bool starts_with_digit(std::string_view text);

}  // namespace tavik::onboarding
