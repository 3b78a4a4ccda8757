/*
 * Checks the login sheet from two sides: as text, that its selectors stay under the screen's
 * class, and against the rendered login screen, that the classes in its markup are named in the
 * sheet. The first test cuts the sheet up with a small splitter and needs no screen. The second
 * mounts the screen on a test DOM, collects class names from the HTML and searches the sheet for
 * each of them.
 */
#include "src/ui/app/shell_styles.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/login/screen/login_screen.h"
#include "veltra/testing/test_dom.h"

namespace tavik::app {
namespace {

// The selector lists of a flat sheet (no at-rules, no nesting).
std::vector<std::string> selectors(std::string_view sheet) {
  // Takes the text between one rule's closing brace and the next opening brace as a selector list,
  // then splits it at commas and trims it. For example, ".a, .b { x: y; }" gives ".a" and ".b".
  // The split knows no CSS syntax, so a comma inside :not(...) would also cut, and a CSS comment
  // would become part of the selector after it.
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = sheet.find('{', at);
    // The normal end: text after the last closing brace, such as the final newline, holds no
    // opening brace and is dropped.
    if (open == std::string_view::npos) break;
    const std::size_t close = sheet.find('}', open);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
    // cannot be used in a function that returns a vector.
    EXPECT_NE(close, std::string_view::npos) << "unclosed rule";
    // An at-rule block is caught here: in "@media x { .a { } }" the first closing brace belongs to
    // .a, so the body examined still contains an opening brace.
    EXPECT_EQ(sheet.substr(open + 1, close - open - 1).find('{'), std::string_view::npos) << "nested rule";
    std::string list(sheet.substr(at, open - at));
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma yields an empty selector, which the scope
    // test then rejects. After the last piece start is size + 1, which ends the loop.
    while (start <= list.size()) {
      std::size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      std::string one = list.substr(start, comma - start);
      // A piece of pure whitespace becomes empty here, since npos as the count erases everything;
      // on the next line npos + 1 wraps to 0, which is valid on an empty string.
      one.erase(0, one.find_first_not_of(" \n\t"));
      one.erase(one.find_last_not_of(" \n\t") + 1);
      out.push_back(one);
      start = comma + 1;
    }
    at = close + 1;
  }
  return out;
}

TEST(LoginScreenStyleSheet, EveryRuleIsScopedUnderTheScreensClass) {
  const auto all = selectors(kLoginScreenStyleSheet);
  // Without this, an empty sheet would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(all.empty());
  for (const std::string& selector : all) {
    // The trailing space in the prefix matters: it demands a descendant selector, so
    // ".login-screen-x .a" is refused although it starts with the same letters.
    const bool scoped = selector == ".login-screen" || selector.starts_with(".login-screen ");
    EXPECT_TRUE(scoped) << selector;
  }
}

class LoginScreenLookTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // Runs after the base set-up, so no session value left under this key is present when the test
    // mounts the screen.
    app_client_store::remove_value("tavikaccountid_session");
  }
  void TearDown() override {
    // The DOM goes before the base fixture is torn down. Left to the member's destructor, it would
    // outlive TearDown and the mounted screen with it.
    dom_.reset();
    StandInTest::TearDown();
  }
  std::unique_ptr<veltra::testing::TestDom> dom_;
};

// A class the screen draws but the sheet never names renders unstyled.
TEST_F(LoginScreenLookTest, EveryClassOfTheFirstFormHasARule) {
  dom_ = std::make_unique<veltra::testing::TestDom>(login::LoginScreen, login::LoginScreenProps{});
  dom_->settle();
  const std::string html = dom_->html();
  const std::regex class_attr("class=\"([^\"]*)\"");
  std::set<std::string> classes;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), class_attr); it != std::sregex_iterator();
       ++it) {
    const std::string list = (*it)[1];
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t space = list.find(' ', start);
      if (space == std::string::npos) space = list.size();
      // The test skips empty pieces, so "a  b" with two spaces gives just "a" and "b"; the set
      // keeps one copy of a class used by many elements.
      if (space > start) classes.insert(list.substr(start, space - start));
      start = space + 1;
    }
  }
  // Proves that the form with the sign-in buttons was drawn. Empty or different markup would
  // otherwise leave few or no classes to check and could pass.
  ASSERT_TRUE(classes.contains("login-social-btn")) << html;
  for (const std::string& name : classes) {
    // The lookahead demands the end of the name: without it, btn-text would count as styled
    // because of .btn-text-secondary. The name goes into the pattern unescaped, so it must contain
    // no regex metacharacters.
    const std::regex named("\\." + name + "(?![-_a-zA-Z0-9])");
    // The sheet is copied into a string because std::regex_search has no overload for string_view.
    // A match shows that a selector names the class, not that the rule applies to the element.
    EXPECT_TRUE(std::regex_search(std::string(kLoginScreenStyleSheet), named)) << name;
  }
}

}  // namespace
}  // namespace tavik::app
