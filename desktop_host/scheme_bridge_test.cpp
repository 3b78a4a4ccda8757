#include "desktop_host/scheme_bridge.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/testing/run.h"

namespace tavik::desktop_host {
namespace {

void turn_loop(int turns = 20) {
  for (int i = 0; i < turns; ++i) g_main_context_iteration(g_main_context_default(), FALSE);
}

// Reads the stream to its end a chunk at a time, turning the loop between
// chunks as the engine does.
std::string read_as_the_engine_does(GInputStream* stream) {
  std::string out;
  char chunk[8192];
  for (;;) {
    gssize n = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr);
    if (n <= 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
    turn_loop(3);
  }
  return out;
}

TEST(AnswerBodyStream, AnAnswerThePageWaitsOnHoldsTheWorkUntilTheEngineLetsGoOfIt) {
  veltra::TaskScope scope;
  bool ran = false;
  PageResponse answer = PageResponse::text(200, std::string(20'000, 'x'));
  answer.page_waits = true;
  // A cap far beyond the test's reads, so that only the release lets the work go.
  auto stream = answer_body_stream(answer, std::chrono::seconds(10));
  scope.spawn([&]() -> veltra::Task<void> {
    ran = true;
    co_return;
  });

  EXPECT_EQ(read_as_the_engine_does(stream.get()), answer.body);
  EXPECT_FALSE(ran) << "the work ran while the engine was still reading";
  stream.reset();
  turn_loop();
  EXPECT_TRUE(ran);
}

TEST(AnswerBodyStream, OtherAnswersHoldNothing) {
  veltra::TaskScope scope;
  bool ran = false;
  auto stream = answer_body_stream(PageResponse::text(200, "asset"));
  scope.spawn([&]() -> veltra::Task<void> {
    ran = true;
    co_return;
  });
  turn_loop();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tavik::desktop_host
