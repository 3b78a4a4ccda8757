#include "src/ui/chat_view/pin_sync/pin_sync.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "client_store/typed_access.h"
#include "src/ui/chat_history_api/message_pins.h"
#include "src/ui/chat_history_api/testing/history_fixture.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "veltra/testing/fake_document.h"

namespace tavik::pin_sync {
namespace {

using nlohmann::json;
using user_content::PINNED_BY_CHANNEL;
using user_content::set_pin_override;

class Pins : public api::HistoryTest {
 protected:
  // A chat without an entry reads as an empty set, so a test that cares about the entry itself
  // must look in PINNED_BY_CHANNEL.
  std::set<std::int64_t> pinned(const std::string& chat) {
    const auto& sets = PINNED_BY_CHANNEL.peek();
    auto found = sets.find(chat);
    return found == sets.end() ? std::set<std::int64_t>{} : found->second;
  }
  std::set<std::int64_t> server_pins(const std::string& chat) {
    auto ids = stand_in().get_state("history/" + chat + "/pins");
    return std::set<std::int64_t>(ids.begin(), ids.end());
  }
  // Toasts are observed as the scripts that the page was given, so a test's toasts are found in
  // their sources.
  std::vector<std::string> toasts() {
    std::vector<std::string> sources;
    for (const auto& script : page_.scripts()) sources.push_back(script->source());
    return sources;
  }
  // Demands exactly one script, so a second toast fails the check too. Callers pass the text as
  // dumped JSON, quotes included, to match it as a whole string literal.
  static bool mentions(const std::vector<std::string>& scripts, const std::string& quoted_text) {
    return scripts.size() == 1 && scripts[0].find(quoted_text) != std::string::npos;
  }

  veltra::testing::FakeDocument page_;
  // Declared after page_, which it refers to: members are destroyed in reverse order, so the
  // installation ends while the page still exists.
  veltra::DocumentInstallation installed_{page_};
};

TEST_F(Pins, PinAndUnpinReachTheServerAndTheStoredSets) {
  seed("g1:c1", json::array(), {{"pins", {5}}});
  EXPECT_EQ(run(api::list_pins("g1:c1")), (std::set<std::int64_t>{5}));

  set_pin_override("g1:c1", 7, true);
  run(run_pin_task("g1:c1", 7, true));
  EXPECT_EQ(server_pins("g1:c1"), (std::set<std::int64_t>{5, 7}));
  // Only 7 is here although the server also has 5: neither list_pins nor a successful pin task
  // copies the server's pins into the local set.
  EXPECT_EQ(pinned("g1:c1"), (std::set<std::int64_t>{7}));

  set_pin_override("g1:c1", 7, false);
  run(run_pin_task("g1:c1", 7, false));
  EXPECT_EQ(server_pins("g1:c1"), (std::set<std::int64_t>{5}));
  EXPECT_FALSE(PINNED_BY_CHANNEL.peek().contains("g1:c1")) << "an empty set drops the chat";
  EXPECT_TRUE(toasts().empty());

  const auto body = stand_in().requests("chat_api", "/v1/messages/pin").at(0);
  EXPECT_EQ(tavik::testing::StandIn::header(body, "content-type"), "application/x-protobuf");
  EXPECT_EQ(run(api::list_pins("g1:c1")), (std::set<std::int64_t>{5}));
}

TEST_F(Pins, ARefusedPinTakesTheServerPins) {
  // The server refuses the pin but still lists its pins, so the local {7} is replaced by {5, 6}.
  seed("g2:c1", json::array(), {{"pins", {5, 6}}, {"refuse_pins", true}});
  set_pin_override("g2:c1", 7, true);
  run(run_pin_task("g2:c1", 7, true));

  EXPECT_EQ(pinned("g2:c1"), (std::set<std::int64_t>{5, 6}));
  EXPECT_TRUE(mentions(toasts(), json("Couldn't pin — you don't have permission.").dump()));
  // Resets the signals in memory, so the next read shows that the set was also stored.
  veltra::reset_all_global_signals();
  EXPECT_EQ(pinned("g2:c1"), (std::set<std::int64_t>{5, 6})) << "stored";
}

TEST_F(Pins, ARefusedPinIsRevertedWhenThePinsCannotBeRead) {
  seed("g3:c1", json::array(), {{"refuse_pins", true}});
  // Makes only the listing fail; the pin itself is still refused by refuse_pins, hence the
  // permission text below.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/messages/pins"}, {"status", 500}});
  // Message 4 is a bystander: the revert must take out 7 alone and leave {4}.
  set_pin_override("g3:c1", 4, true);
  set_pin_override("g3:c1", 7, true);
  run(run_pin_task("g3:c1", 7, true));

  EXPECT_EQ(pinned("g3:c1"), (std::set<std::int64_t>{4}));
  EXPECT_TRUE(mentions(toasts(), json("Couldn't pin — you don't have permission.").dump()));
}

TEST_F(Pins, AnUnpinThatNeverArrivedIsRevertedWithTheConnectionText) {
  // The wildcard closes the unpin and the listing alike, so the task has to revert the override,
  // which puts 7 back.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/messages/*"}, {"action", "close"}});
  set_pin_override("g4:c1", 7, true);
  set_pin_override("g4:c1", 7, false);
  run(run_pin_task("g4:c1", 7, false));

  EXPECT_EQ(pinned("g4:c1"), (std::set<std::int64_t>{7}));
  EXPECT_TRUE(mentions(toasts(), json("Couldn't unpin — check your connection.").dump()));
}

}  // namespace
}  // namespace tavik::pin_sync
