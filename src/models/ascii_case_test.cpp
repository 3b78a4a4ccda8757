/*
 * Checks that accented letters keep their case and that a user name may leave an empty key.
 */
#include "src/models/ascii_case.h"

#include <gtest/gtest.h>

namespace tavik::models {
namespace {

TEST(AsciiCase, ChangesAsciiLettersOnly) {
  EXPECT_EQ(ascii_lower("Phone Number É"), "phone number É");
  EXPECT_EQ(ascii_upper(" gb-é"), " GB-é");
  EXPECT_EQ(user_name_key("  @@Ana_B "), "ana_b");
  EXPECT_EQ(user_name_key(" @ "), "");
}

}  // namespace
}  // namespace tavik::models
