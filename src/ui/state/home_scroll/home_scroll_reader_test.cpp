#include "src/ui/state/home_scroll/home_scroll_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "client_store/testing/fresh_account.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::home_scroll {
namespace {

veltra::Element Reader() {
  veltra::use_effect([] { veltra::spawn(save_home_scroll_from_page); });
  return veltra::empty();
}

TEST(HomeScrollReader, StoresOnlyAFiniteNumber) {
  struct Case {
    nlohmann::json answer;
    std::optional<double> stored;
  };
  const std::vector<Case> cases = {{"812.5", 812.5},           {"0", 0.0},
                                   {"", std::nullopt},         {"12px", std::nullopt},
                                   {"Infinity", std::nullopt}, {42, std::nullopt}};
  for (const auto& c : cases) {
    app_client_store::testing::start_fresh_account();
    veltra::testing::TestDom dom(Reader);
    dom.document().last()->page_send(c.answer);
    dom.settle();
    EXPECT_EQ(load_home_scroll_return(), c.stored) << c.answer.dump();
  }
  app_client_store::testing::start_fresh_account();
  save_home_scroll_return(5);
  veltra::testing::TestDom dom(Reader);
  dom.document().last()->page_throw("no page");
  dom.settle();
  EXPECT_EQ(load_home_scroll_return(), 5.0) << "a failed script keeps the earlier offset";
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::home_scroll
