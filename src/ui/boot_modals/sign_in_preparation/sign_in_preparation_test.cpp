/*
 * Drives the overlay through a test DOM: it sets the flags, clicks buttons found by their text,
 * and checks the markup and the flags afterwards. The cases cover the closed state, step-by-step
 * unlocking, a second opening and a revisit. The flags are global, so the fixture starts a fresh
 * account before and after each test.
 */
#include "src/ui/boot_modals/sign_in_preparation/sign_in_preparation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::boot_modals {
namespace {

using ui_flags::SIGN_IN_PREPARATION_OPEN;
using veltra::testing::element_children;
using veltra::testing::TestDom;

class SignInPreparation : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Counts matches in the rendered markup. Searching for ">I Agree<" with the tag brackets matches
  // an element's whole text, not a part of a longer sentence.
  static std::size_t count_text(const TestDom& dom, std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = dom.html().find(text); at != std::string::npos; at = dom.html().find(text, at + 1))
      ++n;
    return n;
  }
  // Nothing but the empty placeholder is rendered.
  static bool shows_nothing(const TestDom& dom) { return element_children(dom.tree().root()).empty(); }
  // The presence of the attribute is what counts, whatever its value.
  static bool disabled(const TestDom& dom, veltra::ElementId id) {
    return dom.attribute(id, "disabled").has_value();
  }
};

// Starts closed and opens the flag afterwards, so it also proves that the overlay reacts to the
// flag after mounting.
TEST_F(SignInPreparation, RendersNothingWhileClosed) {
  TestDom dom(LoginPreparingOverlay);
  EXPECT_TRUE(shows_nothing(dom));
  SIGN_IN_PREPARATION_OPEN.set(true);
  dom.settle();
  EXPECT_NE(dom.html().find("Never lose your history"), std::string::npos);
  const veltra::DomNode& page = *element_children(dom.tree().root()).at(0);
  EXPECT_EQ(dom.style(page.id(), "z-index"), std::optional<std::string>("2147483646"));
}

// Follows one page from three open steps to closing. Element ids are kept across clicks, so the
// checks also show that the buttons are updated in place and not replaced.
TEST_F(SignInPreparation, EnterWaitsForAllThreeStepsAndEachStepIsAcknowledgedOnce) {
  SIGN_IN_PREPARATION_OPEN.set(true);
  TestDom dom(LoginPreparingOverlay);
  EXPECT_EQ(count_text(dom, ">I Agree<"), 3u);
  const veltra::ElementId enter = *dom.find_by_text("Enter");
  EXPECT_TRUE(disabled(dom, enter));

  const veltra::ElementId first = *dom.find_by_text("I Agree");
  dom.click(first);
  EXPECT_EQ(dom.text(first), "\u2713 Done");
  EXPECT_TRUE(disabled(dom, first));
  EXPECT_EQ(dom.style(first, "cursor"), std::optional<std::string>("default"));
  // A second click on the acknowledged step counts nothing more.
  dom.click(first);
  // The first button now reads "Done", so this lookup finds another step; two of three are then
  // acknowledged and one "I Agree" remains.
  dom.click(*dom.find_by_text("I Agree"));
  EXPECT_EQ(count_text(dom, ">I Agree<"), 1u);
  EXPECT_TRUE(disabled(dom, enter));
  EXPECT_EQ(dom.style(enter, "cursor"), std::optional<std::string>("not-allowed"));
  EXPECT_TRUE(dom.find_by_text("Complete all steps above to continue"));
  // Enter while blocked leaves the page open.
  dom.click(enter);
  EXPECT_TRUE(SIGN_IN_PREPARATION_OPEN.peek());

  dom.click(*dom.find_by_text("I Agree"));
  EXPECT_FALSE(disabled(dom, enter));
  EXPECT_EQ(dom.style(enter, "background"), std::optional<std::string>("var(--tc-accent-fill)"));
  EXPECT_TRUE(dom.find_by_text("All steps complete."));
  EXPECT_FALSE(dom.find_by_text("Complete all steps above to continue"));

  dom.click(enter);
  EXPECT_FALSE(SIGN_IN_PREPARATION_OPEN.peek());
  EXPECT_TRUE(shows_nothing(dom));
}

// Guards against acknowledgements surviving a close: the second opening must show three open steps
// and a blocked "Enter".
TEST_F(SignInPreparation, EveryOpeningAsksForAllThreeAgain) {
  SIGN_IN_PREPARATION_OPEN.set(true);
  TestDom dom(LoginPreparingOverlay);
  // The same lookup reaches a different step on each pass, because a clicked button no longer
  // carries this text.
  for (int i = 0; i < 3; ++i) dom.click(*dom.find_by_text("I Agree"));
  dom.click(*dom.find_by_text("Enter"));
  ASSERT_TRUE(shows_nothing(dom));

  SIGN_IN_PREPARATION_OPEN.set(true);  // as the settings root page asks again
  // The flag was set outside a DOM event, so the pending render has to run before the markup is
  // checked.
  dom.settle();
  EXPECT_EQ(count_text(dom, ">I Agree<"), 3u);
  EXPECT_EQ(count_text(dom, "\u2713 Done"), 0u);
  EXPECT_TRUE(disabled(dom, *dom.find_by_text("Enter")));
}

// The second half is the point of the reset in "Enter": if the revisit flag outlived the first
// page, the later opening would show three steps done instead of three to agree to.
TEST_F(SignInPreparation, ARevisitFromTheSettingsCanBeLeftAtOnceButASignInAsksAgain) {
  TestDom dom(LoginPreparingOverlay);
  revisit_sign_in_preparation();
  dom.settle();
  EXPECT_EQ(count_text(dom, "\u2713 Done"), 3u);
  EXPECT_TRUE(dom.find_by_text("All steps complete."));
  dom.click(*dom.find_by_text("Enter"));
  EXPECT_FALSE(SIGN_IN_PREPARATION_OPEN.peek());
  ASSERT_TRUE(shows_nothing(dom));

  SIGN_IN_PREPARATION_OPEN.set(true);  // as a sign-in opens it
  dom.settle();
  EXPECT_EQ(count_text(dom, ">I Agree<"), 3u);
  EXPECT_TRUE(disabled(dom, *dom.find_by_text("Enter")));
}

}  // namespace
}  // namespace tavik::boot_modals
