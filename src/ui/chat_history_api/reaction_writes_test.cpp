#include "src/ui/chat_history_api/reaction_writes.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "src/ui/chat_history_api/own_reactions_fetch.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

using nlohmann::json;

store::ReactionWrite write_of(std::uint64_t message, std::string emoji, bool remove) {
  store::ReactionWrite w;
  w.set_chat_id("chat");
  w.set_message_id(message);
  w.set_emoji(std::move(emoji));
  w.set_remove(remove);
  return w;
}

// The service's reaction of one user on one message, under either reading
// of an add: the service keeps one emoji a message (an add replaces it), or
// a set of them.
struct OneEmoji {
  std::optional<std::string> held;
  void apply(const store::ReactionWrite& w) {
    if (!w.remove()) {
      held = w.emoji();
    } else if (held == w.emoji()) {
      held.reset();
    }
  }
  bool operator==(const OneEmoji&) const = default;
};
struct EmojiSet {
  std::set<std::string> held;
  void apply(const store::ReactionWrite& w) {
    if (w.remove()) {
      held.erase(w.emoji());
    } else {
      held.insert(w.emoji());
    }
  }
  bool operator==(const EmojiSet&) const = default;
};

template <typename Service>
Service applied(Service service, const std::vector<store::ReactionWrite>& writes) {
  for (const auto& w : writes) service.apply(w);
  return service;
}

TEST(AppendReactionWrite, WhatIsLeftEndsTheServiceWhereEveryTapInOrderWould) {
  // Random taps on two emojis of one message, from every state the service
  // may hold: the shortened list ends where the whole sequence does, and a
  // reaction tapped any number of times leaves at most two writes.
  std::mt19937 random(170);
  const std::vector<std::string> emojis = {"a", "b"};
  for (int round = 0; round < 400; ++round) {
    std::vector<store::ReactionWrite> taps;
    ReactionWrites list;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      taps.push_back(write_of(5, emojis[random() % 2], random() % 2 == 0));
      append_reaction_write(list, taps.back(), std::nullopt);
    }
    for (const std::optional<std::string>& start :
         std::vector<std::optional<std::string>>{std::nullopt, "a", "b"}) {
      EXPECT_EQ(applied(OneEmoji{start}, list), applied(OneEmoji{start}, taps)) << round;
      std::set<std::string> held;
      if (start) held.insert(*start);
      EXPECT_EQ(applied(EmojiSet{held}, list), applied(EmojiSet{held}, taps)) << round;
    }
    EXPECT_LE(list.size(), 4u) << round;
  }
}

TEST(AppendReactionWrite, TheWriteOnTheWireStaysAndOtherMessagesKeepTheirOwn) {
  ReactionWrites list;
  append_reaction_write(list, write_of(5, "a", false), std::nullopt);
  append_reaction_write(list, write_of(6, "a", false), std::nullopt);
  const std::uint64_t on_wire = list.front().seq();
  append_reaction_write(list, write_of(5, "a", true), on_wire);
  append_reaction_write(list, write_of(5, "a", false), on_wire);
  // The add on the wire, the other message's add, and the last tap.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].seq(), on_wire);
  EXPECT_EQ(list[1].message_id(), 6u);
  EXPECT_EQ(list[2].message_id(), 5u);
  EXPECT_FALSE(list[2].remove());
  EXPECT_GT(list[2].seq(), list[1].seq());
}

class ReactionWritesTest : public StandInTest {
 protected:
  static constexpr const char* kChannel = "app-dm:tavikaccountid1-tavikaccountid7";

  void SetUp() override {
    StandInTest::SetUp();
    sign_in("tavikaccountid7");  // a member of the chat
    seed();
  }

  // The stand-in as a fresh service, with the chat's two messages.
  static void seed() {
    stand_in().reset();
    stand_in().put_state(
        std::string("history/") + kChannel,
        {{"rows", json::array({{{"message_id", 5}, {"author_id", "tavikaccountid1"}, {"body", "hi"}},
                               {{"message_id", 6}, {"author_id", "tavikaccountid1"}, {"body", "there"}}})}});
  }

  static OwnReactionMap at_service() {
    auto mine = veltra::testing::run_task(fetch_own_reactions(kChannel));
    EXPECT_TRUE(mine);
    return mine.value_or(OwnReactionMap{});
  }

  static std::vector<std::string> writes_sent() {
    std::vector<std::string> sent;
    for (const json& r : stand_in().requests("chat_api", "/v1/me/reactions")) {
      if (r.at("method") != "GET") sent.push_back(r.at("method").get<std::string>());
    }
    return sent;
  }

  // What a restart reads: the stored list, the rest of the process fresh.
  static void restart() { veltra::reset_all_global_signals(); }

  static void drain() { veltra::testing::run_task(drain_reaction_writes(), std::chrono::seconds(30)); }
};

TEST_F(ReactionWritesTest, AReactionMadeOfflineWaitsAcrossARestartAndGoesOnceWhenTheLinkIsBack) {
  stand_in().add_fault({{"path", "/v1/me/reactions"}, {"action", "close"}});
  queue_reaction_write(kChannel, 5, "👍", false);
  drain();
  EXPECT_EQ(reaction_writes_len(), 1u);
  EXPECT_EQ(load_reaction_writes().at(0).attempts(), 1u);

  restart();
  EXPECT_EQ(reaction_writes_len(), 1u) << "kept in the store";
  seed();
  drain();
  EXPECT_EQ(at_service(), (OwnReactionMap{{5, "👍"}}));
  EXPECT_EQ(writes_sent(), std::vector<std::string>{"POST"});
  EXPECT_EQ(reaction_writes_len(), 0u);
  EXPECT_EQ(app_client_store::keys_with_prefix(kReactionWritesKey).size(), 0u);
  drain();
  EXPECT_EQ(writes_sent(), std::vector<std::string>{"POST"}) << "sent once";
}

TEST_F(ReactionWritesTest, OfflineTapsGoInTheirOrderAndTheLastOneWins) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> taps;  // (emoji, removed) on message 5
    OwnReactionMap after;
  };
  const std::vector<Case> cases = {
      {"added then taken back", {{"👍", false}, {"👍", true}}, {}},
      {"taken back then added", {{"👍", true}, {"👍", false}}, {{5, "👍"}}},
      {"another emoji, the first taken back", {{"👍", false}, {"🔥", false}, {"👍", true}}, {{5, "🔥"}}},
      {"the second emoji taken back", {{"🔥", false}, {"👍", false}, {"👍", true}}, {}},
  };
  for (const Case& c : cases) {
    seed();
    stand_in().add_fault({{"path", "/v1/me/reactions"}, {"action", "close"}});
    for (const auto& [emoji, removed] : c.taps) queue_reaction_write(kChannel, 5, emoji, removed);
    drain();
    seed();
    drain();
    EXPECT_EQ(at_service(), c.after) << c.what;
    EXPECT_EQ(reaction_writes_len(), 0u) << c.what;
  }
}

TEST_F(ReactionWritesTest, APassingFailureEndsThePassAndARefusalForGoodIsDropped) {
  // A busy service keeps both writes, in their order; a write refused for
  // good goes, and the pass goes on to the next.
  stand_in().add_fault({{"path", "/v1/me/reactions"}, {"status", 503}, {"count", 1}});
  queue_reaction_write(kChannel, 5, "👍", false);
  queue_reaction_write(kChannel, 6, "🔥", false);
  drain();
  EXPECT_EQ(reaction_writes_len(), 2u);

  stand_in().add_fault({{"path", "/v1/me/reactions"}, {"status", 404}, {"count", 1}});
  drain();
  EXPECT_EQ(reaction_writes_len(), 0u);
  EXPECT_EQ(at_service(), (OwnReactionMap{{6, "🔥"}}));
}

}  // namespace
}  // namespace tavik::api
