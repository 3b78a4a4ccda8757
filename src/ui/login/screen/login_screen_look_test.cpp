/*
 * Runs the status and PIN-field functions over tables of inputs and expected results; a failure
 * prints the input.
 */
#include "src/ui/login/screen/login_screen_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::login {
namespace {

TEST(LoginScreenLook, TheStoredStatusShowsUnlessItSaysSignedOut) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Signed out.", ""},
      {"signed OUT", ""},
      {"Signed out!", "Signed out!"},
      {"", ""},
      {"Signed in.", "Signed in."},
      {" Signed out.", " Signed out."},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(shown_auth_status(stored), shown) << stored;
}

TEST(LoginScreenLook, TheReviewerFieldKeepsTheFirstNineDigits) {
  // The escaped bytes are not ASCII and none lies between '0' and '9', so the 7 is all that is
  // kept of that text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12a-3456789012", "123456789"},
      {"", ""},
      {"abc", ""},
      {"\xd9\xa1\xd9\xa2"
       "7",
       "7"},
      {"123", "123"},
  };
  for (const auto& [typed, kept] : cases) EXPECT_EQ(reviewer_pin_digits(typed), kept) << typed;
}

}  // namespace
}  // namespace tavik::login
