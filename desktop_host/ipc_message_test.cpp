/*
 * Exercises parsing and dispatch together, from the raw text a page would post to the calls a
 * window receives. Tables of cases cover the accepted and refused shapes; a recording window and a
 * fake link opener show what each message caused. The later tests capture the host's log, since a
 * refused link or a failed batch is visible there and not in a return value.
 */
#include "desktop_host/ipc_message.h"

#include <gtest/gtest.h>

#include "desktop_host/host_log.h"
#include "desktop_host/ipc_dispatch.h"
#include "veltra/testing/log_capture.h"

namespace tavik::desktop_host {
namespace {

using nlohmann::json;
using Kind = QueryResultData::Kind;

// Params may be any JSON value but must be present: null passes, a missing member does not. Key
// order, extra keys and surrounding spaces make no difference, while a second object or a stray
// character after the first refuses the whole text.
TEST(IpcMessage, Envelope) {
  struct Case {
    std::string text;
    std::optional<IpcMessage> expected;
  };
  const Case cases[] = {
      {R"({"method":"initialize","params":{}})", IpcMessage{"initialize", json::object()}},
      {R"({"method":"initialize","params":null})", IpcMessage{"initialize", nullptr}},
      {R"({"method":"initialize"})", std::nullopt},
      {R"( {"params":[1,2], "method":"x", "extra":true} )", IpcMessage{"x", json::array({1, 2})}},
      {R"({"method":"initialize","params":{}} {"method":"initialize","params":{}})", std::nullopt},
      {R"({"method":"initialize","params":{}} x)", std::nullopt},
      {R"({"method":5,"params":{}})", std::nullopt},
      {R"(["initialize",{}])", std::nullopt},
      {"", std::nullopt},
      {"not json", std::nullopt},
      // 200 KB nested 100,000 deep: refused, never copied or dumped.
      {R"({"method":"x","params":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}",
       std::nullopt},
      {R"({"method":"edits_applied","params":{"batch_id":1,"error":)" + std::string(100'000, '[') +
           std::string(100'000, ']') + "}}",
       std::nullopt},
  };
  // The message is cut to 80 characters so that a failure on the deeply nested cases does not
  // print their 200 KB.
  for (const auto& c : cases) EXPECT_EQ(parse_ipc_message(c.text), c.expected) << c.text.substr(0, 80);
}

// Covers both spellings of the params, the object and the two-element array, and which kinds need
// data.
TEST(IpcMessage, QueryResult) {
  struct Case {
    std::string params;
    std::optional<QueryResult> expected;
  };
  // The id cases mark the edges of the unsigned check: 18446744073709551615 is the largest
  // std::uint64_t and must survive unrounded, while 2.0, -1 and "2" are refused even though two of
  // them look like whole numbers. The "drop" case carries data to show that it is discarded, and
  // "send" appears with a null value and with none, as only the first is valid.
  const Case cases[] = {
      {R"({"id":2,"data":{"method":"return"}})", QueryResult{2, {Kind::Return, nullptr}}},
      {R"({"id":2,"data":{"data":[1],"method":"return"}})", QueryResult{2, {Kind::Return, json::array({1})}}},
      {R"([7,{"method":"drop","data":"ignored"}])", QueryResult{7, {Kind::Drop, nullptr}}},
      {R"({"id":3,"data":{"method":"send","data":null}})", QueryResult{3, {Kind::Send, nullptr}}},
      {R"({"id":3,"data":{"method":"send"}})", std::nullopt},
      {R"({"id":4,"data":{"method":"return_error","data":"Invalid JS: x"}})",
       QueryResult{4, {Kind::ReturnError, "Invalid JS: x"}}},
      {R"({"id":4,"data":{"method":"return_error"}})", std::nullopt},
      {R"({"id":18446744073709551615,"data":{"method":"drop"}})",
       QueryResult{18446744073709551615ull, {Kind::Drop, nullptr}}},
      {R"({"id":2.0,"data":{"method":"return"}})", std::nullopt},
      {R"({"id":-1,"data":{"method":"return"}})", std::nullopt},
      {R"({"id":"2","data":{"method":"return"}})", std::nullopt},
      {R"({"id":2,"data":{"method":"other"}})", std::nullopt},
      {R"({"id":2,"data":{"data":1}})", std::nullopt},
      {R"({"id":2})", std::nullopt},
      {R"([2])", std::nullopt},
      {R"(null)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_query_result(json::parse(c.params)), c.expected) << c.params;
}

// Writes each call down as one line of text, so a case can compare both which methods ran and with
// what values. A null result shows as "null", the dump of a JSON null.
struct RecordingTarget : IpcTarget {
  std::vector<std::string> calls;
  void initialize_page() override { calls.push_back("initialize"); }
  void accept_edit_ack(std::uint64_t id) override { calls.push_back("ack " + std::to_string(id)); }
  void deliver_query_result(const QueryResult& r) override {
    calls.push_back("query " + std::to_string(r.id) + " " + r.data.data.dump());
  }
};

TEST(IpcDispatch, MethodsAndTheirParams) {
  struct Case {
    std::string message;
    std::vector<std::string> calls;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {R"({"method":"initialize","params":null})", {"initialize"}, {}},
      {R"({"method":"edits_applied","params":{"batch_id":4}})", {"ack 4"}, {}},
      {R"({"method":"edits_applied","params":{"batch_id":4,"error":"TypeError: x"}})", {"ack 4"}, {}},
      {R"({"method":"edits_applied","params":{"batch_id":"4"}})", {}, {}},
      {R"({"method":"edits_applied","params":{"batch_id":-4}})", {}, {}},
      {R"({"method":"edits_applied","params":{}})", {}, {}},
      {R"({"method":"edits_applied","params":[4]})", {}, {}},
      {R"({"method":"query","params":{"id":2,"data":{"method":"return"}}})", {"query 2 null"}, {}},
      {R"({"method":"query","params":{"id":2.5,"data":{"method":"return"}}})", {}, {}},
      {R"({"method":"user_event","params":{"name":"click"}})", {}, {}},
      {R"({"method":"something","params":{}})", {}, {}},
      {R"({"method":"browser_open","params":{"href":"https://example.org/a?b"}})",
       {},
       {"https://example.org/a?b"}},
      {R"({"method":"browser_open","params":{"href":"HTTP://example.org"}})", {}, {"HTTP://example.org"}},
      {R"({"method":"browser_open","params":{"href":"mailto:a@example.org"}})", {}, {"mailto:a@example.org"}},
      {R"({"method":"browser_open","params":{"href":"file:///etc/passwd"}})", {}, {}},
      {R"j({"method":"browser_open","params":{"href":"javascript:alert(1)"}})j", {}, {}},
      {R"({"method":"browser_open","params":{"href":"/relative"}})", {}, {}},
      {R"({"method":"browser_open","params":{"href":5}})", {}, {}},
      {R"({"method":"browser_open","params":{"href":"whatsapp://"}})", {}, {"whatsapp://"}},
      {R"({"method":"browser_open","params":{"href":"tg://"}})", {}, {"tg://"}},
      {R"({"method":"browser_open","params":{"href":"tg://resolve?domain=x"}})", {}, {}},
      {R"({"method":"browser_open","params":{}})", {}, {}},
  };
  for (const auto& c : cases) {
    // A new target and list for each case, so calls do not carry over from one message to the
    // next.
    RecordingTarget target;
    std::vector<std::string> opened;
    OpenUrl open = [&](const std::string& url) -> std::expected<void, std::string> {
      opened.push_back(url);
      return {};
    };
    // Dereferences the parse result unchecked, so each case's text must be a valid envelope;
    // malformed envelopes belong in the Envelope test.
    dispatch_ipc_message(*parse_ipc_message(c.message), &target, open);
    EXPECT_EQ(target.calls, c.calls) << c.message;
    EXPECT_EQ(opened, c.opened) << c.message;
  }
}

// There is nothing to compare: the test passes if a null window is not dereferenced for any of the
// three methods that would call it.
TEST(IpcDispatch, MessagesForAGoneWindowAreIgnored) {
  OpenUrl open = [](const std::string&) -> std::expected<void, std::string> { return {}; };
  for (const char* text :
       {R"({"method":"initialize","params":{}})", R"({"method":"edits_applied","params":{"batch_id":1}})",
        R"({"method":"query","params":{"id":1,"data":{"method":"drop"}}})"}) {
    dispatch_ipc_message(*parse_ipc_message(text), nullptr, open);
  }
}

// The opener always fails, so the first link reaches it and logs its reason. The second is refused
// before the opener is asked and logs the other message. Both run with a null window, which links
// do not need.
TEST(IpcDispatch, RefusedAndFailedLinksAreLogged) {
  veltra::testing::LogCapture log(host_log());
  OpenUrl failing = [](const std::string&) -> std::expected<void, std::string> {
    return std::unexpected("no browser");
  };
  dispatch_ipc_message(
      *parse_ipc_message(R"({"method":"browser_open","params":{"href":"https://a.example"}})"), nullptr,
      failing);
  EXPECT_TRUE(log.contains("error Failed to open URL: no browser")) << log.text();
  dispatch_ipc_message(*parse_ipc_message(R"({"method":"browser_open","params":{"href":"file:///x"}})"),
                       nullptr, failing);
  EXPECT_TRUE(log.contains("not http, https or mailto")) << log.text();
}

// Both effects matter: the error is logged with the batch id, and the id is still acknowledged.
// The opener is an empty std::function, which would throw if called, so this also relies on an
// acknowledgement never reaching it.
TEST(IpcDispatch, ABatchThatFailedInThePageIsLoggedAndReleased) {
  veltra::testing::LogCapture log(host_log());
  RecordingTarget target;
  dispatch_ipc_message(
      *parse_ipc_message(R"({"method":"edits_applied","params":{"batch_id":9,"error":"TypeError: boom"}})"),
      &target, nullptr);
  EXPECT_EQ(target.calls, std::vector<std::string>{"ack 9"});
  EXPECT_TRUE(log.contains("error edit batch 9 failed in the page: TypeError: boom")) << log.text();
}

}  // namespace
}  // namespace tavik::desktop_host
