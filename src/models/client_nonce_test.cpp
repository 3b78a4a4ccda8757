/*
 * Draws 200 nonces and checks their length, their alphabet and that none repeats.
 */
#include "src/models/client_nonce.h"

#include <gtest/gtest.h>

#include <set>

namespace tavik::models {
namespace {

TEST(ClientNonce, ThirtyTwoLowerCaseHexDigitsFreshEachTime) {
  std::set<std::string> seen;
  std::set<char> digits;
  for (int i = 0; i < 200; ++i) {
    const std::string nonce = new_client_nonce();
    ASSERT_EQ(nonce.size(), 32u);
    for (char c : nonce) ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << nonce;
    digits.insert(nonce.begin(), nonce.end());
    seen.insert(nonce);
  }
  EXPECT_EQ(seen.size(), 200u);
  // The 200 nonces hold 6,400 digits, so a digit that is missing points to a wrong range, not to
  // chance.
  EXPECT_EQ(digits.size(), 16u) << "every digit turns up";
}

}  // namespace
}  // namespace tavik::models
