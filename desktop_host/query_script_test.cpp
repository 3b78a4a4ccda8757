/*
 * Compares the generated JavaScript as text; no script is run. The first test gives
 * script_literal() inputs with their exact literals, and the second looks for the parts of the
 * wrapper that the page and the registry depend on.
 */
#include "desktop_host/query_script.h"

#include <gtest/gtest.h>

namespace tavik::desktop_host {
namespace {

TEST(QueryScript, ScriptLiteralEscapesOnlyWhatMust) {
  // Each pair is the input and the expected literal. Inputs that hold a NUL are built with an
  // explicit length, since a plain C string would end there; the one with a digit after it is
  // split in two, or the compiler itself would read \01.
  const std::pair<std::string, std::string> cases[] = {
      {"return 1;", R"("return 1;")"},
      {R"x(say("it's" \ done))x", R"x("say(\"it's\" \\ done)")x"},
      {"a\tb\r\nc", R"("a\tb\r\nc")"},
      // A NUL before a digit must not become the octal escape "\01".
      {std::string("'\0"
                   "1'",
                   4),
       R"("'\u{0}1'")"},
      {std::string("\0", 1), R"("\u{0}")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"grüße 日本 😀", "\"grüße 日本 😀\""},
      {"e\xcc\x81", R"("e\u{301}")"},                         // a combining accent
      {"\xe2\x80\xa8\xe2\x80\x8b", R"("\u{2028}\u{200b}")"},  // line separator, zero-width space
      {"\xc2\x85", R"("\u{85}")"},                            // a C1 control
      {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},
      {"", R"("")"},
  };
  // The input is printed on a failure to tell which case broke.
  for (const auto& [text, literal] : cases) EXPECT_EQ(script_literal(text), literal) << text;
}

TEST(QueryScript, TheWrapperCarriesTheIdAndTheBody) {
  const std::string wrapper = query_wrapper_script(7, "return \"x\";");
  EXPECT_NE(wrapper.find("window.createQuery(7)"), std::string::npos);
  // The quotes inside the body must arrive escaped, or they would end the literal early.
  EXPECT_NE(wrapper.find(R"(new AsyncFunction("veltra", "return \"x\";")(veltra))"), std::string::npos);
  EXPECT_NE(wrapper.find(R"(params: { id: 7, data: { data: result, method: "return" } })"),
            std::string::npos);
  EXPECT_NE(wrapper.find(R"(params: { id: 7, data: { data: error, method: "return_error" } })"),
            std::string::npos);
  EXPECT_NE(wrapper.find(R"("Error running JS: " + String(error))"), std::string::npos);
  EXPECT_NE(wrapper.find(R"("Invalid JS: " + String(error))"), std::string::npos);

  // An array with a number, a text and a null shows that the value is passed as compact JSON, null
  // included.
  EXPECT_EQ(host_send_script(3, nlohmann::json::array({1, "two", nullptr})),
            R"(window.getQuery(3).hostSend([1,"two",null]);)");
}

}  // namespace
}  // namespace tavik::desktop_host
