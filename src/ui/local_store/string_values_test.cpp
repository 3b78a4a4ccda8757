/*
 * Checks, on a store reset around each test, that text values read back as written and that an
 * empty one differs from a missing one.
 */
#include "src/ui/local_store/string_values.h"

#include <gtest/gtest.h>

#include "client_store/testing/reset_store.h"

namespace tavik::local_store {
namespace {

class StringValues : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
};

TEST_F(StringValues, EmptyTextIsPresentNotAbsent) {
  EXPECT_EQ(get_string_value("app.home.scroll.return"), std::nullopt);
  put_string_value("app.home.scroll.return", "");
  // Comparing with an optional that holds empty text fails for nullopt, which a check of the text
  // alone could miss.
  EXPECT_EQ(get_string_value("app.home.scroll.return"), std::optional<std::string>(""));
  put_string_value("app.home.scroll.return", "chat:7");
  EXPECT_EQ(get_string_value("app.home.scroll.return"), std::optional<std::string>("chat:7"));
}

}  // namespace
}  // namespace tavik::local_store
