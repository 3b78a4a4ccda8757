#include "desktop_host/evaluate.h"

#include <gtest/gtest.h>

#include "desktop_host/host_log.h"
#include "desktop_host/query_script.h"
#include "desktop_host/testing/script_page.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"

namespace tavik::desktop_host {
namespace {

using nlohmann::json;
using Kind = QueryResultData::Kind;
using veltra::EvalResult;
using veltra::testing::run_until_idle;

// What an awaited step of a script gave, once it has ended.
template <typename T>
struct Outcome {
  std::optional<T> value;
  bool done() const { return value.has_value(); }
};

class EvaluateTest : public ::testing::Test {
 protected:
  // Awaits `task` in the background (the scope ends it with the test).
  template <typename T>
  std::unique_ptr<Outcome<T>> start(veltra::Task<T> task) {
    auto out = std::make_unique<Outcome<T>>();
    scope_.spawn([](veltra::Task<T> t, Outcome<T>* o) -> veltra::Task<void> {
      o->value.emplace(co_await std::move(t));
    }(std::move(task), out.get()));
    run_until_idle();
    return out;
  }

  testing::ScriptPage page_;
  HostDocument document_{page_.queries, page_.link};
  veltra::TaskScope scope_;
};

EvalResult<json> failure(std::string text) { return std::unexpected(veltra::EvalError{std::move(text)}); }

TEST_F(EvaluateTest, ResultSendsAndReceivesTravelInOrder) {
  auto script = document_.evaluate("const n = await veltra.recv(); return n;");
  EXPECT_EQ(page_.last_script(), query_wrapper_script(0, "const n = await veltra.recv(); return n;"));

  // Two values the page sent before anyone listened.
  page_.answer(0, Kind::Send, "first");
  page_.answer(0, Kind::Send, {{"second", 2}});
  ASSERT_TRUE(script->send({{"x", "é\""}}));
  EXPECT_EQ(page_.last_script(), R"(window.getQuery(0).hostSend({"x":"é\""});)");

  auto result = start(script->result());
  EXPECT_FALSE(result->done());
  page_.answer(0, Kind::Return, 42);
  page_.answer(0, Kind::Return, 43);  // a second result is ignored
  run_until_idle();
  EXPECT_EQ(result->value, EvalResult<json>(42));
  EXPECT_EQ(start(script->recv())->value, EvalResult<json>("first"));
  EXPECT_EQ(start(script->recv())->value, EvalResult<json>(json{{"second", 2}}));
  EXPECT_EQ(start(script->result())->value, failure("Query has already been resolved"));

  // A receiver waiting when the value comes.
  auto next = start(script->recv());
  EXPECT_FALSE(next->done());
  page_.answer(0, Kind::Send, nullptr);
  run_until_idle();
  EXPECT_EQ(next->value, EvalResult<json>(nullptr));
}

TEST_F(EvaluateTest, ResultsWithoutDataAndFailuresOfThePage) {
  auto silent = document_.evaluate("veltra.send(1)");
  auto broken = document_.evaluate("return (");
  page_.answer(0, Kind::Return);
  page_.answer(1, Kind::ReturnError, "Invalid JS: SyntaxError: \"bad\" \\ token");
  EXPECT_EQ(start(silent->result())->value, EvalResult<json>(nullptr));
  EXPECT_EQ(start(broken->result())->value,
            failure(R"(Error receiving query result: "Invalid JS: SyntaxError: \"bad\" \\ token")"));
}

TEST_F(EvaluateTest, ConcurrentQueriesGetTheirOwnAnswers) {
  auto a = document_.evaluate("return 'a'");
  auto b = document_.evaluate("return 'b'");
  auto ra = start(a->result());
  auto rb = start(b->result());
  auto sa = start(a->recv());
  page_.answer(1, Kind::Send, "to b");
  page_.answer(1, Kind::Return, "b");
  run_until_idle();
  EXPECT_FALSE(ra->done());
  EXPECT_FALSE(sa->done());
  EXPECT_EQ(rb->value, EvalResult<json>("b"));
  page_.answer(0, Kind::Send, "to a");
  page_.answer(0, Kind::Return, "a");
  run_until_idle();
  EXPECT_EQ(ra->value, EvalResult<json>("a"));
  EXPECT_EQ(sa->value, EvalResult<json>("to a"));
  EXPECT_EQ(start(b->recv())->value, EvalResult<json>("to b"));
}

TEST_F(EvaluateTest, ADroppedChannelEndsTheQueryAndFreesItsId) {
  auto first = document_.evaluate("1");
  auto second = document_.evaluate("2");
  auto third = document_.evaluate("3");
  auto pending = start(first->result());
  page_.answer(0, Kind::Send, "late but kept");
  page_.answer(0, Kind::Drop);
  run_until_idle();
  EXPECT_EQ(pending->value, failure("Error receiving query result: oneshot canceled"));
  EXPECT_EQ(start(first->recv())->value, EvalResult<json>("late but kept"));
  EXPECT_EQ(start(first->recv())->value, failure("Error receiving query result: Receive channel closed"));
  page_.answer(0, Kind::Return, 1);  // a released id: ignored

  // The latest freed id comes back first.
  page_.answer(2, Kind::Drop);
  EXPECT_EQ(page_.queries->open_count(), 1u);
  document_.evaluate("4");
  EXPECT_EQ(page_.last_script(), query_wrapper_script(2, "4"));
  document_.evaluate("5");
  EXPECT_EQ(page_.last_script(), query_wrapper_script(0, "5"));
  document_.evaluate("6");
  EXPECT_EQ(page_.last_script(), query_wrapper_script(3, "6"));
  EXPECT_TRUE(second);
}

TEST_F(EvaluateTest, APageThatStartsOverFailsEveryOpenQuery) {
  auto waiting = document_.evaluate("return await veltra.recv();");
  auto answered = document_.evaluate("return 1;");
  page_.answer(1, Kind::Return, 1);
  auto result = start(waiting->result());
  auto received = start(waiting->recv());

  page_.queries->close_all();  // a second "initialize", or the web process died
  run_until_idle();
  EXPECT_EQ(result->value, failure("Error receiving query result: oneshot canceled"));
  EXPECT_EQ(received->value, failure("Error receiving query result: Receive channel closed"));
  EXPECT_EQ(start(answered->result())->value, EvalResult<json>(1));  // what had arrived stays
  EXPECT_EQ(page_.queries->open_count(), 0u);

  // A late answer of the old page reaches nothing: its ids are not handed out again.
  auto fresh = document_.evaluate("return 2;");
  EXPECT_EQ(page_.last_script(), query_wrapper_script(2, "return 2;"));
  page_.answer(0, Kind::Return, "old page");
  auto fresh_result = start(fresh->result());
  EXPECT_FALSE(fresh_result->done());
  page_.answer(2, Kind::Return, 2);
  run_until_idle();
  EXPECT_EQ(fresh_result->value, EvalResult<json>(2));
}

TEST_F(EvaluateTest, AWrapperThePageCannotRunEndsItsQuery) {
  veltra::testing::LogCapture log(host_log());
  page_.refuse_next = "the web view is gone";
  auto refused_now = document_.evaluate("return 1;");
  auto refused_later = document_.evaluate("return 2;");
  page_.runs.back().fail("ReferenceError: Can't find variable: createQuery");
  EXPECT_EQ(start(refused_now->result())->value, failure("Error receiving query result: oneshot canceled"));
  EXPECT_EQ(start(refused_later->result())->value, failure("Error receiving query result: oneshot canceled"));
  EXPECT_TRUE(log.contains("Query error: the web view is gone"));
  EXPECT_TRUE(log.contains("Query error: ReferenceError: Can't find variable: createQuery"));
  EXPECT_EQ(page_.queries->open_count(), 0u);
}

TEST_F(EvaluateTest, SendingNeedsTheWindow) {
  auto script = document_.evaluate("return await veltra.recv();");
  page_.refuse_next = "the web view is gone";
  EXPECT_EQ(script->send(1), veltra::EvalResult<void>(std::unexpected(
                                 veltra::EvalError{"Error sending message to query: the web view is gone"})));
  // Refused after the call: the value is lost, the call succeeded.
  ASSERT_TRUE(script->send(2));
  page_.runs.back().fail("TypeError: null is not an object");

  page_.link.reset();
  EXPECT_EQ(script->send(3),
            veltra::EvalResult<void>(std::unexpected(veltra::EvalError{"Query has already been resolved"})));
  veltra::testing::LogCapture log(host_log());
  auto orphan = document_.evaluate("return 1;");
  EXPECT_EQ(start(orphan->result())->value, failure("Error receiving query result: oneshot canceled"));
}

}  // namespace
}  // namespace tavik::desktop_host
