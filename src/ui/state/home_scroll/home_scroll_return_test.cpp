#include "src/ui/state/home_scroll/home_scroll_return.h"

#include <gtest/gtest.h>

#include <limits>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::home_scroll {
namespace {

class HomeScrollReturn : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static std::optional<std::string> stored_text() {
    auto value = app_client_store::get_value<store::StringValue>(kHomeScrollReturnKey);
    if (!value) return std::nullopt;
    return value->value();
  }
};

TEST_F(HomeScrollReturn, StoresTheShortestDecimalText) {
  struct Case {
    double offset;
    const char* text;
  } cases[] = {{0, "0"}, {812, "812"}, {1234.5, "1234.5"}, {0.1, "0.1"}, {-3, "-3"}, {1e21, "1e+21"}};
  for (const Case& c : cases) {
    save_home_scroll_return(c.offset);
    EXPECT_EQ(stored_text(), c.text);
    EXPECT_EQ(load_home_scroll_return(), c.offset);
  }
}

TEST_F(HomeScrollReturn, NonFiniteOffsetsStoreNothing) {
  EXPECT_EQ(load_home_scroll_return(), std::nullopt);
  for (double offset : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()}) {
    save_home_scroll_return(offset);
    EXPECT_EQ(stored_text(), std::nullopt) << offset;
  }
  save_home_scroll_return(40);
  save_home_scroll_return(std::numeric_limits<double>::infinity());
  EXPECT_EQ(stored_text(), "40");
}

TEST_F(HomeScrollReturn, UnreadableTextsLoadAsNone) {
  for (const char* text : {"", "abc", "12px", "inf", "nan"}) {
    store::StringValue value;
    value.set_value(text);
    app_client_store::set_value(kHomeScrollReturnKey, value);
    EXPECT_EQ(load_home_scroll_return(), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tavik::home_scroll
