#include "veltra/vdom/global_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace veltra {
namespace {

using testing::TestDom;
using namespace veltra::html;

// Only the first-use test touches these, so its first use is in that test
// whatever order the tests run in.
int g_label_inits = 0;
int init_label_budget() {
  ++g_label_inits;
  return 3;
}
GlobalState<int> LABEL_BUDGET{init_label_budget};

int g_stored_budget = 3;
int init_budget() { return g_stored_budget; }
GlobalState<int> BUDGET{init_budget};
GlobalState<std::set<std::string>> IN_FLIGHT;

int g_renders = 0;
Element BudgetLabel() {
  ++g_renders;
  return span({id("budget")}, std::to_string(*LABEL_BUDGET));
}

TEST(GlobalState, IsCreatedOnFirstUseAndWritesRenderNobody) {
  EXPECT_EQ(g_label_inits, 0);
  TestDom dom(BudgetLabel);
  EXPECT_EQ(g_label_inits, 1);
  EXPECT_EQ(dom.text(*dom.find_by_id("budget")), "3");

  *LABEL_BUDGET = 7;
  dom.settle();
  EXPECT_EQ(g_renders, 1);
  EXPECT_EQ(*LABEL_BUDGET, 7);
  EXPECT_EQ(g_label_inits, 1);
}

TEST(GlobalState, TheGlobalResetReinitialisesInPlace) {
  std::set<std::string>& held = IN_FLIGHT.get();
  IN_FLIGHT->insert("a");
  *BUDGET = 9;
  g_stored_budget = 5;

  reset_all_global_signals();

  EXPECT_TRUE(held.empty());  // references taken before a sign-out see the new account's value
  EXPECT_EQ(&held, &IN_FLIGHT.get());
  EXPECT_EQ(*BUDGET, 5);
}

}  // namespace
}  // namespace veltra
