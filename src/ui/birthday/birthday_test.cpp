#include "src/ui/birthday/birthday.h"

#include <gtest/gtest.h>

#include "client_store/testing/reset_store.h"

namespace tavik::birthday {
namespace {

TEST(Birthday, ValidityFollowsTheCalendar) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {" 2000-02-29 ", true}, {"2000-01-05\n", true}, {"1900-02-29", false}, {"2023-02-29", false},
      {"2000-1-5", false},    {"20-01-01-1", false},  {"2000-13-01", false}, {"2000-04-31", false},
      {"2000-00-10", false},  {"abcd-01-01", false},  {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(has_valid_birthday(c.text), c.valid) << c.text;
}

TEST(Birthday, AStoredBirthdayThatDoesNotParseReadsEmpty) {
  app_client_store::testing::reset_store();
  store_birthday("2023-02-29");
  EXPECT_EQ(load_birthday(), "");
  store_birthday("2000-02-29");
  EXPECT_EQ(load_birthday(), "2000-02-29");
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::birthday
