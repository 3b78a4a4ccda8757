#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/spawn.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::api {
namespace {

using Result = std::expected<HttpResponse, ApiError>;
using HttpTimeouts = StandInTest;

// Starts a GET of `path` on the chat API; `out` receives its result.
void start_get(veltra::TaskScope& scope, std::string path, std::optional<Result>& out) {
  scope.spawn([path = std::move(path), &out]() -> veltra::Task<void> {
    out =
        co_await send_authorized(ApiCall{HttpMethod::Get, api_url(path), {}, std::nullopt}, ObserveSend::Yes);
  });
}

// Real time passes for the exchange's I/O; the time-outs wait for the clock.
bool wait_real(const std::function<bool()>& done) {
  return veltra::testing::run_until(done, std::chrono::seconds(20));
}

TEST_F(HttpTimeouts, AHangingAnswerFailsAsNetworkAfterFifteenSeconds) {
  veltra::testing::VirtualClock clock;
  stand_in().add_fault({{"path", "/v1/hang"}, {"action", "hang"}});
  std::optional<Result> result;
  veltra::TaskScope scope;
  start_get(scope, "/v1/hang", result);
  ASSERT_TRUE(wait_real([&] { return stand_in().requests("chat_api", "/v1/hang").size() == 1; }));
  veltra::testing::run_until_idle();  // the connection is up: only the total time-out is left

  clock.advance(14'999);
  EXPECT_FALSE(result) << "still waiting just before 15 s";
  clock.advance(1);
  ASSERT_TRUE(result);
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->error(), ApiError::of(ApiError::Kind::Network));
}

TEST_F(HttpTimeouts, AStalledConnectFailsAsNetworkAfterFiveSeconds) {
  veltra::testing::VirtualClock clock;
  config::ServiceHosts stalled = stand_in().service_hosts();
  stalled.chat_api = stand_in().stall_host();
  use_hosts(stalled);
  std::optional<Result> result;
  veltra::TaskScope scope;
  start_get(scope, "/v1/me", result);
  ASSERT_TRUE(wait_real([&] { return stand_in().stall_accepted() >= 1; }));
  veltra::testing::run_until_idle();

  clock.advance(4'999);
  EXPECT_FALSE(result) << "still connecting just before 5 s";
  clock.advance(1);
  ASSERT_TRUE(result);
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->error(), ApiError::of(ApiError::Kind::Network));
}

// The one test on the real clock: the limit holds end to end, not only on a
// virtual clock.
TEST_F(HttpTimeouts, AStalledConnectGivesUpAfterFiveRealSeconds) {
  config::ServiceHosts stalled = stand_in().service_hosts();
  stalled.chat_api = stand_in().stall_host();
  use_hosts(stalled);
  const auto started = std::chrono::steady_clock::now();
  auto result =
      run(send_authorized(ApiCall{HttpMethod::Get, api_url("/v1/me"), {}, std::nullopt}, ObserveSend::Yes));
  const auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), ApiError::of(ApiError::Kind::Network));
  EXPECT_GE(waited, std::chrono::milliseconds(4'500));
  EXPECT_LT(waited, std::chrono::milliseconds(10'000));
}

}  // namespace
}  // namespace tavik::api
