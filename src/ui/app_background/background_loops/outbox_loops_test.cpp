#include "src/ui/app_background/background_loops/outbox_loops.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::background_loops {
namespace {

using nlohmann::json;

class OutboxLoops : public api::SendPathTest {
 protected:
  void TearDown() override {
    // The drain loop never returns by itself, so it is cancelled before the base fixture tears
    // down.
    scope_.cancel_all();
    api::SendPathTest::TearDown();
  }

  // A text message a failed send left behind.
  static void queue(int n) {
    store::OutboxEntry e;
    // Pads n to 32 hex digits: 1 becomes 31 zeros and a 1, so entries with different n get
    // different nonces.
    e.set_nonce(fmt::format("{:032x}", n));
    e.set_channel_id(kChannel);
    e.set_body(fmt::format("message {}", n));
    e.set_queued_at_ms(n);
    api::outbox_add(std::move(e));
  }
  // at(0) throws on an empty outbox, so a caller that may have emptied it must test the length
  // first.
  static std::uint32_t first_entry_attempts() { return api::OUTBOX.peek().entries.at(0).attempts(); }
  static void store_backoff(std::int64_t secs) {
    store::I64Value value;
    value.set_value(secs);
    app_client_store::set_value(kOutboxBackoffKey, value);
  }
  // Keeps "nothing stored" apart from a stored 8, which stored_outbox_backoff_secs() reports
  // alike, and shows out-of-range values unchanged.
  static std::optional<std::int64_t> stored_backoff() {
    auto value = app_client_store::get_value<store::I64Value>(kOutboxBackoffKey);
    if (!value) return std::nullopt;
    return value->value();
  }
  std::size_t posts() const { return stand_in().requests("chat_api", "/v1/messages").size(); }

  // Lets a drain that went to the stand-in finish: its send is answered in
  // real time while the virtual clock stands still.
  void settle_until(const std::function<bool()>& done, int line = __builtin_LINE()) {
    // The default argument takes the caller's line, so a timeout names the wait that failed. A
    // failed ASSERT here leaves only this helper; the test itself goes on.
    ASSERT_TRUE(veltra::testing::run_until(done, std::chrono::seconds(20))) << "awaited at line " << line;
    // The condition can hold before the loop has stored its back-off and gone to sleep. Running to
    // idle gets it there, so the next advance() measures the whole wait.
    veltra::testing::run_until_idle();
  }

  veltra::testing::VirtualClock clock_;
  // Declared after clock_, so it is destroyed first.
  veltra::TaskScope scope_;
};

TEST_F(OutboxLoops, TheFirstDrainComesAfterThreeSecondsAndAnEmptyOutboxBacksOffToAMinute) {
  queue(1);
  scope_.spawn(outbox_drain_loop());
  clock_.advance(2999);
  veltra::testing::run_until_idle();
  EXPECT_EQ(posts(), 0u);

  clock_.advance(1);
  settle_until([] { return api::outbox_len() == 0; });
  EXPECT_EQ(posts(), 1u);
  EXPECT_FALSE(stored_backoff()) << "the first round stores nothing";

  // This round finds the outbox already empty, so it stores 60 without another post.
  clock_.advance(8000);  // nothing stored: 8 s
  veltra::testing::run_until_idle();
  EXPECT_EQ(stored_backoff(), 60);
  EXPECT_EQ(posts(), 1u);
}

// Runs two drains per case: the first after 3 s, the second after the wait read from the store. A
// stored 7 is read as 8, and a failed second drain then stores 12; a stored 56 reaches 60 exactly.
TEST_F(OutboxLoops, TheBackOffGrowsByFourUpToAMinute) {
  struct Case {
    const char* what;
    std::int64_t stored;
    std::int64_t read;   // the first sleep
    std::int64_t after;  // stored after the second drain
    int failures;        // sends refused with 401; -1: all of them
  } cases[] = {
      {"below the range", 7, 8, 12, -1},
      {"above the range", 61, 8, 12, -1},
      {"near the top", 56, 56, 60, -1},
      {"at the top", 60, 60, 60, -1},
      {"a round that empties the outbox", 20, 20, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's loop is still asleep and would wake on this case's clock moves, so it
    // goes first, before the shared state is reset.
    scope_.cancel_all();
    stand_in().reset();
    api::save_outbox({});
    veltra::reset_all_global_signals();
    queue(1);
    store_backoff(c.stored);
    // A lapsed session keeps the entry with no schedule of its own (a busy
    // service's back-off is the outbox's, outbox_retry.h): only the loop tries it.
    json fault = {{"path", "/v1/messages"}, {"status", 401}};
    // With a count of 1 only the first post is refused. The second empties the outbox, so the
    // stored wait jumps from 20 to 60 instead of growing to 24.
    if (c.failures > 0) fault["count"] = c.failures;
    stand_in().add_fault(fault);

    scope_.spawn(outbox_drain_loop());
    clock_.advance(kOutboxFirstDrainMs);
    settle_until([] { return first_entry_attempts() == 1; });
    // Stops one millisecond short of the wait, so a pass that comes early shows as a second post.
    clock_.advance(c.read * 1000 - 1);
    veltra::testing::run_until_idle();
    EXPECT_EQ(posts(), 1u);

    clock_.advance(1);
    // The length is tested first, which keeps at(0) from running on an emptied outbox.
    settle_until([] { return api::outbox_len() == 0 || first_entry_attempts() == 2; });
    EXPECT_EQ(posts(), 2u);
    EXPECT_EQ(stored_backoff(), c.after);
  }
}

TEST_F(OutboxLoops, AStuckOutboxWaitsFourSecondsLongerEachRoundUpToAMinuteAndStoresEachWait) {
  queue(1);
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 401}});
  scope_.spawn(outbox_drain_loop());
  clock_.advance(kOutboxFirstDrainMs);
  settle_until([] { return first_entry_attempts() == 1; });
  std::vector<std::int64_t> waits;
  std::vector<std::int64_t> stored;
  std::int64_t wait = 8;  // nothing stored
  // The first drain made attempt 1, so round is the attempt count expected after each wait; 2 to
  // 16 gives fifteen waits.
  for (std::uint32_t round = 2; round <= 16; ++round) {
    clock_.advance(wait * 1000 - 1);
    veltra::testing::run_until_idle();
    ASSERT_EQ(first_entry_attempts(), round - 1) << "no pass before the wait is over";
    clock_.advance(1);
    settle_until([&] { return first_entry_attempts() == round; });
    waits.push_back(wait);
    stored.push_back(stored_backoff().value_or(-1));
    // The next wait is taken from the store, so the test also proves that the loop sleeps what it
    // stored.
    wait = stored.back();
  }
  // Eight plus thirteen steps of 4 is 60, reached at the fourteenth wait. The stored series is the
  // same one, a round ahead.
  EXPECT_EQ(waits, (std::vector<std::int64_t>{8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 60}));
  EXPECT_EQ(stored, (std::vector<std::int64_t>{12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 60, 60}));
}

TEST_F(OutboxLoops, TheEdgesOfTheRangeReadBackAsStored) {
  for (std::int64_t edge : {8, 60}) {
    store_backoff(edge);
    EXPECT_EQ(stored_outbox_backoff_secs(), edge);
  }
}

class OutboxResume : public OutboxLoops {
 protected:
  veltra::testing::FakeDocument page_;
  // Refers to page_ and so must follow it. TearDown cancels the listener before either member is
  // destroyed.
  veltra::DocumentInstallation installed_{page_};
};

TEST_F(OutboxResume, EachMessageRunsOnePassInTurn) {
  queue(1);
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 401}});
  bool ended = false;
  scope_.spawn([&]() -> veltra::Task<void> {
    co_await outbox_resume_listener();
    // Reached only when the listener returns by itself; cancelling it leaves the flag false.
    ended = true;
  });
  veltra::testing::run_until_idle();
  auto script = page_.last();
  ASSERT_TRUE(script);
  EXPECT_NE(script->source().find("\"__outboxResumeWired\""), std::string::npos);
  EXPECT_EQ(posts(), 0u) << "nothing runs before the page asks";

  // Three at once: three passes, one after another (a pass that overlapped
  // another would return at once and send nothing).
  for (int i = 0; i < 3; ++i) script->page_send("resume");
  settle_until([&] { return first_entry_attempts() == 3; });
  EXPECT_EQ(posts(), 3u);
  EXPECT_FALSE(ended);
}

// Covers both halves of the listener's exit test: a dropped channel yields no message, and 42 is a
// message that is not a string.
TEST_F(OutboxResume, EndsQuietlyWhenTheChannelFails) {
  struct Case {
    const char* what;
    std::function<void(veltra::testing::FakeScript&)> fail;
  } cases[] = {
      {"closed", [](auto& s) { s.page_drop(); }},
      {"not a text", [](auto& s) { s.page_send(42); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ended = false;
    scope_.spawn([&]() -> veltra::Task<void> {
      co_await outbox_resume_listener();
      ended = true;
    });
    veltra::testing::run_until_idle();
    c.fail(*page_.last());
    veltra::testing::run_until_idle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(posts(), 0u);
  }
}

}  // namespace
}  // namespace tavik::background_loops
