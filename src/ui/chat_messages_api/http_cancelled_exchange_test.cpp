// A task destroyed while its exchange is still out (a chat closed during a
// slow page load): whatever then becomes of the transfer on the client's
// worker (an answer, a failure, the one resend on a pooled connection that
// had closed) never resumes the task or writes through its frame, and the
// client serves the next request as before. Run under the sanitizer build,
// a late completion that reached the destroyed frame ends the process.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"

namespace tavik::api {
namespace {

constexpr const char* kPage = "/v1/slow-page";
constexpr const char* kWarmUp = "/v1/warm-up";
constexpr int kDelayMs = 300;

// Counts what a streamed answer hands over, on the worker.
class CountingSink : public BodySink {
 public:
  std::optional<std::string> begin(const HttpResponse&) override { return std::nullopt; }
  std::optional<std::string> write(std::string_view piece) override {
    bytes += piece.size();
    return std::nullopt;
  }
  std::atomic<std::uint64_t> bytes{0};
};

enum class Fate { Answered, Failed, ResentOnFreshConnection };
// When the task goes: with the transfer still out; after the worker posted
// its outcome but before the loop ran it; in the loop's turn that runs the
// outcome, after it woke the task and before the task resumed.
enum class Moment { InFlight, OutcomePosted, ResumptionQueued };
enum class Way { Send, Stream };

struct Case {
  Fate fate;
  Moment moment;
  Way way;
};

std::string describe(const Case& c) {
  const char* fates[] = {"answered", "failed", "resent"};
  const char* moments[] = {"in flight", "outcome posted", "resumption queued"};
  return std::string(fates[static_cast<int>(c.fate)]) + ", " + moments[static_cast<int>(c.moment)] + ", " +
         (c.way == Way::Send ? "send" : "stream");
}

class CancelledExchange : public StandInTest {
 protected:
  std::size_t arrivals() const { return stand_in().requests("chat_api", kPage).size(); }

  // A first exchange leaves a pooled connection to the chat API behind.
  void pool_a_connection() {
    stand_in().add_fault(
        {{"path", kWarmUp}, {"action", "respond"}, {"status", 200}, {"body", "ok"}, {"count", 1}});
    const auto warmed = run(send_authorized(get_call(api_url(kWarmUp)), ObserveSend::No));
    ASSERT_TRUE(warmed);
    ASSERT_EQ(warmed->status, 200);
  }

  void script(Fate fate) const {
    const std::string body(256u << 10, 'p');
    switch (fate) {
      case Fate::Answered:
        stand_in().add_fault({{"path", kPage},
                              {"action", "respond"},
                              {"status", 200},
                              {"body", body},
                              {"delay_ms", kDelayMs},
                              {"count", 1}});
        break;
      case Fate::Failed:
        // The resend dies as well, late.
        stand_in().add_fault({{"path", kPage}, {"action", "close"}, {"count", 1}});
        stand_in().add_fault({{"path", kPage}, {"action", "close"}, {"delay_ms", kDelayMs}, {"count", 1}});
        break;
      case Fate::ResentOnFreshConnection:
        // The pooled connection dies under the request at once; its resend
        // on a new one is answered late.
        stand_in().add_fault({{"path", kPage}, {"action", "close"}, {"count", 1}});
        stand_in().add_fault({{"path", kPage},
                              {"action", "respond"},
                              {"status", 200},
                              {"body", body},
                              {"delay_ms", kDelayMs},
                              {"count", 1}});
        break;
    }
  }

  // The chat's page load: `resumed` is set once the exchange hands it back.
  void start(veltra::TaskScope& scope, Way way, bool& resumed) {
    if (way == Way::Send) {
      scope.spawn([&resumed]() -> veltra::Task<void> {
        auto page = co_await send_authorized(get_call(api_url(kPage)), ObserveSend::Yes);
        (void)page;
        resumed = true;
      });
      return;
    }
    scope.spawn([&resumed]() -> veltra::Task<void> {
      HttpRequest request{HttpMethod::Get, api_url(kPage), {}, std::nullopt, service_hosts().test_ca_file};
      auto page = co_await http_client()->stream(std::move(request), std::make_shared<CountingSink>(),
                                                 [&resumed](std::uint64_t) { resumed = true; });
      (void)page;
      resumed = true;
    });
  }
};

TEST_F(CancelledExchange, ATaskDestroyedBeforeItsExchangeEndsIsNeverResumed) {
  std::vector<Case> cases;
  for (const Fate fate : {Fate::Answered, Fate::Failed, Fate::ResentOnFreshConnection})
    for (const Moment moment : {Moment::InFlight, Moment::OutcomePosted, Moment::ResumptionQueued})
      for (const Way way : {Way::Send, Way::Stream}) cases.push_back(Case{fate, moment, way});

  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    stand_in().reset();
    pool_a_connection();
    script(c.fate);
    const std::size_t tries = c.fate == Fate::Answered ? 1 : 2;

    bool resumed = false;
    auto scope = std::make_unique<veltra::TaskScope>();
    start(*scope, c.way, resumed);
    ASSERT_TRUE(veltra::testing::run_until([&] { return arrivals() >= tries; }, std::chrono::seconds(20)));
    ASSERT_FALSE(resumed) << "the page is held back for a while";

    switch (c.moment) {
      case Moment::InFlight:
        scope.reset();
        // The worker learns of it, or the answer comes first; either way
        // the loop meets whatever it posted.
        veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(kDelayMs + 400));
        break;
      case Moment::OutcomePosted:
        // The loop stays still while the worker ends the transfer.
        std::this_thread::sleep_for(std::chrono::milliseconds(kDelayMs + 400));
        scope.reset();
        break;
      case Moment::ResumptionQueued:
        std::this_thread::sleep_for(std::chrono::milliseconds(kDelayMs + 400));
        // Runs after the worker's posts, in the same turn as the outcome's.
        veltra::post_to_main([&scope] { scope.reset(); });
        break;
    }
    veltra::testing::run_until_idle();
    EXPECT_FALSE(scope) << "the task was destroyed";
    EXPECT_FALSE(resumed) << "a destroyed task ran on";
    EXPECT_EQ(arrivals(), tries);

    // The client goes on serving.
    stand_in().add_fault(
        {{"path", kPage}, {"action", "respond"}, {"status", 200}, {"body", "next"}, {"count", 1}});
    const auto next = run(send_authorized(get_call(api_url(kPage)), ObserveSend::No));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, "next");
  }
}

}  // namespace
}  // namespace tavik::api
