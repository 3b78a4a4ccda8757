#include "desktop_host/host_element.h"

#include <gtest/gtest.h>

#include "desktop_host/query_script.h"
#include "desktop_host/testing/script_page.h"
#include "veltra/testing/run.h"

namespace tavik::desktop_host {
namespace {

using nlohmann::json;
using Kind = QueryResultData::Kind;
using veltra::testing::run_task;

constexpr const char* kFailed = "Failed to query the element";

class HostElementTest : public ::testing::Test {
 protected:
  // Starts an operation, checks the script it put in the page, answers it.
  template <typename T>
  veltra::ElementResult<T> ask(veltra::Task<veltra::ElementResult<T>> operation, const std::string& script,
                               Kind kind, json answer) {
    const QueryId id = next_id_++;
    EXPECT_EQ(page_.last_script(), query_wrapper_script(id, script));
    page_.answer(id, kind, std::move(answer));
    return run_task(std::move(operation));
  }

  static veltra::ElementError error(std::string text) { return veltra::ElementError{std::move(text)}; }

  testing::ScriptPage page_;
  HostElement element_{12, page_.link, page_.queries};
  QueryId next_id_ = 0;
};

TEST_F(HostElementTest, ScrollOffsetAndSizeAreTwoNumbers) {
  const std::string offset =
      "return [window.interpreter.getScrollLeft(12), window.interpreter.getScrollTop(12)]";
  const std::string size =
      "return [window.interpreter.getScrollWidth(12), window.interpreter.getScrollHeight(12)]";
  using Pair = veltra::ElementResult<std::pair<double, double>>;
  EXPECT_EQ(ask(element_.query_scroll_offset(), offset, Kind::Return, {3, 120.5}),
            Pair(std::pair(3.0, 120.5)));
  EXPECT_EQ(ask(element_.query_scroll_size(), size, Kind::Return, {430, 2000}),
            Pair(std::pair(430.0, 2000.0)));

  const std::pair<json, std::string> failures[] = {
      {nullptr, kFailed},
      // A node that is not an element answers holes.
      {{nullptr, nullptr}, "Error deserializing query result: invalid type: null, expected f64"},
      {{1, 2, 3}, "Error deserializing query result: invalid length 3, expected a tuple of size 2"},
      {{{"left", 1}}, "Error deserializing query result: invalid type: map, expected a tuple of size 2"},
  };
  for (const auto& [answer, text] : failures) {
    EXPECT_EQ(ask(element_.query_scroll_offset(), offset, Kind::Return, answer),
              Pair(std::unexpected(error(text))))
        << answer;
  }
}

TEST_F(HostElementTest, ClientRectReadsBothForms) {
  const std::string script = "return window.interpreter.getClientRect(12);";
  using Result = veltra::ElementResult<veltra::Rect>;
  const veltra::Rect rect{10, 20.5, 200, 100};
  EXPECT_EQ(ask(element_.query_client_rect(), script, Kind::Return,
                {{"type", "GetClientRect"}, {"origin", {10, 20.5}}, {"size", {200, 100}}}),
            Result(rect));
  EXPECT_EQ(ask(element_.query_client_rect(), script, Kind::Return, {{10, 20.5}, {200, 100}}), Result(rect));

  const std::pair<json, std::string> failures[] = {
      {nullptr, kFailed},
      {{{"origin", {1, 2}}}, "Error deserializing query result: missing field `size`"},
      {{{1, 2}}, "Error deserializing query result: invalid length 1, expected struct Rect"},
      {{{"origin", {1, "2"}}, {"size", {3, 4}}},
       "Error deserializing query result: invalid type: string \"2\", expected f64"},
      {"rect", "Error deserializing query result: invalid type: string \"rect\", expected struct Rect"},
  };
  for (const auto& [answer, text] : failures) {
    EXPECT_EQ(ask(element_.query_client_rect(), script, Kind::Return, answer),
              Result(std::unexpected(error(text))))
        << answer;
  }
}

TEST_F(HostElementTest, ActionsAnswerWhetherTheElementWasThere) {
  using Done = veltra::ElementResult<void>;
  const std::string into =
      R"(return window.interpreter.scrollTo(12, {"behavior":"smooth","vertical":"center","horizontal":"nearest"});)";
  EXPECT_EQ(ask(element_.scroll_into_view({veltra::ScrollBehavior::Smooth, veltra::ScrollAlignment::Center,
                                           veltra::ScrollAlignment::Nearest}),
                into, Kind::Return, true),
            Done());
  EXPECT_EQ(ask(element_.scroll_to_point(40, 0.1, veltra::ScrollBehavior::Instant),
                R"(return window.interpreter.scroll(12, 40, 0.1, "instant");)", Kind::Return, true),
            Done());
  EXPECT_EQ(ask(element_.set_element_focus(true), "return window.interpreter.setFocus(12, true);",
                Kind::Return, false),
            Done(std::unexpected(error(kFailed))));
  EXPECT_EQ(ask(element_.set_element_focus(false), "return window.interpreter.setFocus(12, false);",
                Kind::Return, nullptr),
            Done(std::unexpected(
                error("Error deserializing query result: invalid type: null, expected a boolean"))));
  EXPECT_EQ(ask(element_.scroll_to_point(1e21, -2.5e-7, veltra::ScrollBehavior::Smooth),
                R"(return window.interpreter.scroll(12, 1000000000000000000000, -0.00000025, "smooth");)",
                Kind::ReturnError, "Error running JS: boom"),
            Done(std::unexpected(error(R"(Error receiving query result: "Error running JS: boom")"))));
}

TEST_F(HostElementTest, AQueryOfAPageThatIsGoneFails) {
  auto pending = element_.query_client_rect();
  page_.queries->close_all();
  EXPECT_EQ(run_task(std::move(pending)).error().message, "Error receiving query result: oneshot canceled");
  page_.link.reset();
  EXPECT_EQ(run_task(element_.set_element_focus(true)).error().message,
            "Error receiving query result: oneshot canceled");
}

TEST(PlainNumber, FewestDigitsWithoutExponent) {
  const std::pair<double, std::string> cases[] = {
      {0, "0"},
      {40, "40"},
      {-3, "-3"},
      {0.1, "0.1"},
      {1.5e-7, "0.00000015"},
      {1e21, "1000000000000000000000"},
      {123.456, "123.456"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(plain_number(value), text) << value;
}

}  // namespace
}  // namespace tavik::desktop_host
