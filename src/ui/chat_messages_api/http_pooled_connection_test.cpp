// What the shared client does with a pooled connection the service closed
// while it sat idle, and with a connection that dies under a request: a
// request that got no byte of its answer goes once more on a new
// connection when the service takes it once however often it arrives; one
// whose answer had begun does not; and a failure is told in the program's
// words.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/testing/run.h"

namespace tavik::api {
namespace {

using Outcome = std::expected<HttpOutcome, ApiError>;

constexpr const char* kProbe = "/v1/pool-probe";

class PooledConnection : public StandInTest {
 protected:
  Outcome send(HttpMethod method) {
    std::optional<std::string> body;
    if (method != HttpMethod::Get && method != HttpMethod::Delete) body = "{\"n\":1}";
    return run(send_authorized_outcome(ApiCall{method, api_url(kProbe), {}, body}, ObserveSend::No));
  }

  std::size_t arrivals() const { return stand_in().requests("chat_api", kProbe).size(); }

  // The stand-in's number of the connection the last probe came on, and
  // whether that connection resumed an earlier TLS session.
  struct Arrival {
    int connection = 0;
    bool tls_resumed = false;
  };
  Arrival last_arrival() const {
    const auto requests = stand_in().requests("chat_api", kProbe);
    if (requests.empty()) return {};
    const auto& last = requests.back();
    return {last.value("connection", 0), last.value("tls_resumed", false)};
  }

  // The highest connection number the stand-in has given a probe so far.
  int newest_connection() const {
    int newest = 0;
    for (const auto& request : stand_in().requests("chat_api", kProbe))
      newest = std::max(newest, request.value("connection", 0));
    return newest;
  }

  // Sends `count` GETs at once and waits for every answer.
  void send_at_once(int count) {
    int answered = 0;
    veltra::TaskScope scope;
    for (int i = 0; i < count; ++i) {
      scope.spawn([](int* answered) -> veltra::Task<void> {
        (void)co_await send_authorized_outcome(ApiCall{HttpMethod::Get, api_url(kProbe), {}, std::nullopt},
                                               ObserveSend::No);
        ++*answered;
      }(&answered));
    }
    ASSERT_TRUE(veltra::testing::run_until([&] { return answered == count; }, std::chrono::seconds(30)));
  }

  void answer_every_probe() const {
    stand_in().add_fault({{"path", kProbe}, {"action", "respond"}, {"status", 200}, {"body", "ok"}});
  }
};

// The service closes a connection after a fifth of a second of quiet (a
// real one after 75 s).
class IdleClosedConnection : public PooledConnection {
 protected:
  static void SetUpTestSuite() { start_stand_in({"--keepalive-timeout", "0.2"}); }
};

TEST_F(IdleClosedConnection, EveryMethodSucceedsAtTheFirstTryAfterTheServiceClosedItsConnection) {
  answer_every_probe();
  for (const HttpMethod method :
       {HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete, HttpMethod::Get}) {
    SCOPED_TRACE(std::string(method_name(method)));
    const std::size_t before = arrivals();
    ASSERT_TRUE(send(method)) << "signed in";
    // Long enough for the service to close the pooled connection, and for a
    // write to go on a new one instead.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const Outcome after_idle = send(method);
    ASSERT_TRUE(after_idle);
    ASSERT_TRUE(*after_idle) << (*after_idle).error().message;
    EXPECT_EQ((*after_idle)->status, 200);
    EXPECT_EQ((*after_idle)->body, "ok");
    EXPECT_EQ(arrivals(), before + 2) << "each send reached the service once";
  }
}

// A connection the client retires itself (a write after a second idle)
// leaves its TLS session to the next one, also when the service had closed
// it first.
TEST_F(IdleClosedConnection, ANewConnectionResumesTheTlsSessionOfTheOneTheServiceClosed) {
  answer_every_probe();
  ASSERT_TRUE(send(HttpMethod::Get));
  const Arrival first = last_arrival();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  const Outcome again = send(HttpMethod::Post);
  ASSERT_TRUE(again && *again) << "signed in and answered";
  const Arrival second = last_arrival();
  EXPECT_NE(second.connection, first.connection) << "the closed connection is not used again";
  EXPECT_TRUE(second.tls_resumed) << "a short handshake on the session the first connection left";
}

// A connection the service keeps (75 s): the first request pools it, the
// next one meets the fault on it.
using LiveConnection = PooledConnection;

// The connections a burst of requests opened stay pooled through a quiet
// spell of one request at a time, and the next burst goes on them.
TEST_F(LiveConnection, ABurstOfRequestsLeavesItsConnectionsForTheNextBurst) {
  constexpr int kBurst = 8;
  answer_every_probe();
  send_at_once(kBurst);
  for (int i = 0; i < kBurst; ++i) ASSERT_TRUE(send(HttpMethod::Get));
  const int opened = newest_connection();
  send_at_once(kBurst);
  EXPECT_EQ(newest_connection(), opened) << "no connection opened for the second burst";
}

// Requests to one host share its connection, one after another; only a
// write the service might carry out twice leaves one idle for a second.
TEST_F(LiveConnection, RequestsToOneHostGoOnOneConnection) {
  struct Case {
    HttpMethod method;
    std::chrono::milliseconds idle;
    bool same_connection;
  };
  using enum HttpMethod;
  using std::chrono::milliseconds;
  const Case cases[] = {
      {Get, milliseconds(0), true},       {Post, milliseconds(0), true},
      {Put, milliseconds(0), true},       {Get, milliseconds(1200), true},
      {Delete, milliseconds(1200), true}, {Post, milliseconds(1200), false},
      {Patch, milliseconds(1200), false},
  };
  answer_every_probe();
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} after {} ms idle", method_name(c.method), c.idle.count()));
    ASSERT_TRUE(send(HttpMethod::Get));
    const Arrival before = last_arrival();
    std::this_thread::sleep_for(c.idle);
    const Outcome sent = send(c.method);
    ASSERT_TRUE(sent && *sent) << "signed in and answered";
    const Arrival after = last_arrival();
    EXPECT_EQ(after.connection == before.connection, c.same_connection);
    if (!c.same_connection) EXPECT_TRUE(after.tls_resumed) << "its new connection resumed the host's session";
  }
}

TEST_F(LiveConnection, AConnectionDroppedBeforeTheAnswerIsRetriedOnceOnANewOne) {
  struct Case {
    int drops;
    bool succeeds;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.drops);
    stand_in().reset();
    answer_every_probe();
    ASSERT_TRUE(send(HttpMethod::Get));
    stand_in().reset();
    stand_in().add_fault({{"path", kProbe}, {"action", "close"}, {"count", c.drops}});
    answer_every_probe();

    const Outcome sent = send(HttpMethod::Get);
    ASSERT_TRUE(sent);
    EXPECT_EQ(arrivals(), 2u) << "the first try and one more";
    if (c.succeeds) {
      ASSERT_TRUE(*sent) << (*sent).error().message;
      EXPECT_EQ((*sent)->body, "ok");
    } else {
      ASSERT_FALSE(*sent);
      EXPECT_EQ((*sent).error().kind, TransportError::Kind::Other);
      EXPECT_EQ((*sent).error().message, "the connection to the server was lost");
    }
  }
}

// The service may have carried a request out and lost only its answer: the
// client sends again by itself only what a second arrival cannot double.
TEST_F(LiveConnection, OnlyARequestTheServiceTakesOnceIsSentAgainAfterItsConnectionDropped) {
  enum class Key { None, Header, Body };
  struct Case {
    HttpMethod method;
    Key key;
    DroppedAt where;
    bool sent_again;
  };
  using enum HttpMethod;
  using enum DroppedAt;
  const Case cases[] = {
      {Get, Key::None, BeforeAnswer, true},    {Put, Key::None, BeforeAnswer, true},
      {Delete, Key::None, BeforeAnswer, true}, {Post, Key::None, BeforeAnswer, false},
      {Patch, Key::None, BeforeAnswer, false}, {Post, Key::Header, BeforeAnswer, true},
      {Post, Key::Body, BeforeAnswer, true},   {Patch, Key::Header, BeforeAnswer, true},
      {Get, Key::None, MidAnswer, false},      {Put, Key::None, MidAnswer, false},
      {Post, Key::Header, MidAnswer, false},   {Post, Key::Body, MidAnswer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} key {} dropped {}", method_name(c.method), static_cast<int>(c.key),
                             c.where == BeforeAnswer ? "before the answer" : "mid-answer"));
    stand_in().reset();
    answer_every_probe();
    ASSERT_TRUE(send(HttpMethod::Get)) << "signed in";
    stand_in().reset();
    if (c.where == BeforeAnswer) {
      stand_in().add_fault({{"path", kProbe}, {"action", "close"}, {"count", 1}});
    } else {
      stand_in().add_fault({{"path", kProbe}, {"action", "truncate"}, {"truncate_after", 1}, {"count", 1}});
    }
    answer_every_probe();

    ApiCall call{c.method, api_url(kProbe), {}, std::optional<std::string>("{\"n\":1}")};
    if (c.key == Key::Header) add_idempotency_key(call);
    call.keyed_in_body = c.key == Key::Body;
    const Outcome sent = run(send_authorized_outcome(std::move(call), ObserveSend::No));
    ASSERT_TRUE(sent);
    EXPECT_EQ(arrivals(), c.sent_again ? 2u : 1u);
    if (c.sent_again) {
      ASSERT_TRUE(*sent) << (*sent).error().message;
      EXPECT_EQ((*sent)->body, "ok");
    } else {
      ASSERT_FALSE(*sent) << "the failure goes to the caller";
      EXPECT_EQ((*sent).error().message, "the connection to the server was lost");
    }
    if (c.key == Key::Header && c.sent_again) {
      const auto requests = stand_in().requests("chat_api", kProbe);
      ASSERT_EQ(requests.size(), 2u);
      const std::string key = tavik::testing::StandIn::header(requests[0], kIdempotencyKeyHeader);
      EXPECT_EQ(key.size(), 32u);
      EXPECT_EQ(tavik::testing::StandIn::header(requests[1], kIdempotencyKeyHeader), key)
          << "the same key on the second arrival";
    }
  }
}

TEST_F(LiveConnection, AnAnswerCutShortIsNotSentAgain) {
  // A route of the service's own, whose answer (two bytes) is cut after its first.
  constexpr const char* kSignIn = "/v1/le/login";
  answer_every_probe();
  ASSERT_TRUE(send(HttpMethod::Post));
  stand_in().reset();
  stand_in().add_fault({{"path", kSignIn}, {"action", "truncate"}, {"truncate_after", 1}, {"count", 1}});

  const Outcome sent =
      run(send_authorized_outcome(ApiCall{HttpMethod::Post, api_url(kSignIn), {}, "{}"}, ObserveSend::No));
  ASSERT_TRUE(sent);
  ASSERT_FALSE(*sent);
  EXPECT_EQ(stand_in().requests("chat_api", kSignIn).size(), 1u)
      << "its answer had begun: the service may have acted on it";
  EXPECT_EQ((*sent).error().message, "the connection to the server was lost");
}

}  // namespace
}  // namespace tavik::api
