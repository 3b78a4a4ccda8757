#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/http_exchange.h"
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

// Moves the clock to 1 ms short of `limit_ms`, where `result` must still be
// waiting (`waiting` says for what), then to the limit, where it must have
// failed as Network.
void expect_network_failure_at(veltra::testing::VirtualClock& clock, const std::optional<Result>& result,
                               std::int64_t limit_ms, const char* waiting) {
  clock.advance(limit_ms - 1);
  EXPECT_FALSE(result) << waiting;
  clock.advance(1);
  ASSERT_TRUE(result);
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->error(), ApiError::of(ApiError::Kind::Network));
}

TEST_F(HttpTimeouts, AHangingAnswerFailsAsNetworkAfterFifteenSeconds) {
  veltra::testing::VirtualClock clock;
  stand_in().add_fault({{"path", "/v1/hang"}, {"action", "hang"}});
  std::optional<Result> result;
  veltra::TaskScope scope;
  start_get(scope, "/v1/hang", result);
  ASSERT_TRUE(wait_real([&] { return stand_in().requests("chat_api", "/v1/hang").size() == 1; }));
  veltra::testing::run_until_idle();  // the connection is up: only the total time-out is left

  expect_network_failure_at(clock, result, 15'000, "still waiting just before 15 s");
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

  expect_network_failure_at(clock, result, 5'000, "still connecting just before 5 s");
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

// A body of 1 KiB pieces, each made only once the test allows it: the test
// sets the upload's pace. The client's worker calls read(); the test the rest.
class PacedBody final : public BodySource {
 public:
  static constexpr std::size_t kPiece = 1024;
  explicit PacedBody(int pieces) : pieces_(pieces) {}

  std::uint64_t size() const override { return kPiece * static_cast<std::uint64_t>(pieces_); }
  std::expected<std::size_t, std::string> read(char* into, std::size_t room) override {
    std::unique_lock lock(mutex_);
    if (left_ == 0) {
      if (made_ == pieces_) return 0;
      waiting_ = true;
      changed_.wait(lock, [&] { return allowed_ > made_ || given_up_; });
      waiting_ = false;
      if (allowed_ <= made_) return std::unexpected(std::string("the test gave up"));
      ++made_;
      left_ = kPiece;
    }
    const std::size_t n = std::min(room, left_);
    std::memset(into, 'x', n);
    left_ -= n;
    return n;
  }
  bool rewind() override { return false; }

  void allow(int pieces) {
    std::lock_guard lock(mutex_);
    allowed_ = pieces;
    changed_.notify_all();
  }
  void give_up() {
    std::lock_guard lock(mutex_);
    given_up_ = true;
    changed_.notify_all();
  }
  // Whether the client took `pieces` whole and asks for the next: the
  // worker has told the exchange of each.
  bool asks_after(int pieces) {
    std::lock_guard lock(mutex_);
    return waiting_ && made_ == pieces;
  }
  bool all_taken() {
    std::lock_guard lock(mutex_);
    return made_ == pieces_ && left_ == 0;
  }

 private:
  const int pieces_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int allowed_ = 0;
  int made_ = 0;
  std::size_t left_ = 0;
  bool waiting_ = false;
  bool given_up_ = false;
};

// A route that answers "Expect: 100-continue" as the service does.
constexpr const char* kPacedPath = "/v1/archives/upload";

// A POST of three paced pieces, started on a virtual clock, once the client
// has sent its head and asks for the first piece.
struct PacedPost {
  veltra::testing::VirtualClock clock;
  std::shared_ptr<PacedBody> body = std::make_shared<PacedBody>(3);
  std::optional<Result> result;
  veltra::TaskScope scope;

  PacedPost() {
    scope.spawn([this]() -> veltra::Task<void> {
      result = co_await send_authorized(
          ApiCall{HttpMethod::Post, api_url(kPacedPath), {}, std::nullopt, false, body}, ObserveSend::Yes);
    });
    started = wait_real([&] { return body->asks_after(0); });
  }
  // Lets the worker out of a read that waits, however the test ends.
  ~PacedPost() { body->give_up(); }

  // Lets the next piece go once the clock moved `after_ms`; whether the
  // client then took it whole.
  bool piece_after(int piece, std::int64_t after_ms) {
    veltra::testing::run_until_idle();
    clock.advance(after_ms);
    if (result) return false;
    body->allow(piece);
    return wait_real([&] { return body->asks_after(piece) || body->all_taken(); });
  }

  bool started = false;
};

TEST_F(HttpTimeouts, ABodyMadeAsItIsSentMayOutlastFifteenSecondsWhileItMoves) {
  stand_in().add_fault({{"method", "POST"}, {"path", kPacedPath}, {"status", 200}});
  PacedPost post;
  ASSERT_TRUE(post.started);
  // A piece every 10 s: 30 s in all, never 15 s without one.
  for (int piece = 1; piece <= 3; ++piece) ASSERT_TRUE(post.piece_after(piece, 10'000)) << "piece " << piece;
  ASSERT_TRUE(wait_real([&] { return post.result.has_value(); }));
  ASSERT_TRUE(*post.result) << "failed after the last piece";
  EXPECT_EQ((*post.result)->status, 200);
  const auto sent = stand_in().requests("chat_api", kPacedPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("body_text").get<std::string>(), std::string(3 * PacedBody::kPiece, 'x'));
}

TEST_F(HttpTimeouts, ABodyMadeAsItIsSentFailsAsNetworkFifteenSecondsAfterItsLastPiece) {
  PacedPost post;
  ASSERT_TRUE(post.started);
  ASSERT_TRUE(post.piece_after(1, 10'000));
  veltra::testing::run_until_idle();
  expect_network_failure_at(post.clock, post.result, 15'000,
                            "still waiting just before 15 s without a piece");
}

}  // namespace
}  // namespace tavik::api
