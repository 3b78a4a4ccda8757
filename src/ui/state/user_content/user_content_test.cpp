/*
 * Checks how emoji counts, own reactions and pins load from the store and are written back to it.
 * The tests put records or raw bytes under a key, call reread so that the signals load again, and
 * compare the result with peek. The pin tests also look at the stored record, since a signal can
 * hold the right map while its write is missing. The fixture starts a fresh account around each
 * test, so no stored value passes from one to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/chat_records.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/user_content/emoji_usage.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "src/ui/state/user_content/pinned_by_channel.h"

namespace tavik::user_content {
namespace {

class UserContent : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Re-reads every signal from the store, as the next start would.
  static void reread() { veltra::reset_all_global_signals(); }

  // Returns what the callback writes to stderr. The callers both reset and peek inside it, so a
  // decode message is caught whichever of the two triggers the load.
  static std::string read_logged(const std::function<void()>& read) {
    ::testing::internal::CaptureStderr();
    read();
    return ::testing::internal::GetCapturedStderr();
  }

  // Reads the record through the store and not through the signal. The tests call it right after a
  // setter, so it must also see a write that was deferred.
  static store::Int64ListMapValue stored_pins() {
    return app_client_store::get_value<store::Int64ListMapValue>(kPinnedByChannelKey).value();
  }
};

TEST_F(UserContent, AbsentValuesStartEmptyQuietlyAndCorruptOnesWithOneLine) {
  struct Case {
    std::string_view key;
    std::function<bool()> empty;
  };
  // Functions and not values, because each peek has to happen after the reread in the loop.
  const std::vector<Case> cases = {
      {kMyReactionsKey, [] { return MY_REACTIONS.peek().empty(); }},
      {kPinnedByChannelKey, [] { return PINNED_BY_CHANNEL.peek().empty(); }},
      {kEmojiUsageKey, [] { return EMOJI_USAGE.peek().empty(); }},
  };
  for (const Case& c : cases) {
    // Without a fresh store for each key, the broken bytes planted for the previous key would
    // still be there and add their own line to the log.
    app_client_store::testing::start_fresh_account();
    std::string logged = read_logged([&] {
      reread();
      EXPECT_TRUE(c.empty()) << c.key;
    });
    EXPECT_EQ(logged, "") << c.key << ": absent is not a failure";

    // The literal is in two parts because a hex escape takes every hex digit that follows, and "a"
    // and "b" are hex digits.
    app_client_store::detail::put_bytes(c.key, std::string("\x0a\x05"
                                                           "ab"));  // a text cut short
    logged = read_logged([&] {
      reread();
      EXPECT_TRUE(c.empty()) << c.key;
    });
    const std::string line = "app_client_store: decode failed for key " + std::string(c.key) + ": ";
    EXPECT_NE(logged.find(line), std::string::npos) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(app_client_store::detail::find_bytes(c.key), nullptr) << "a failed read rewrites nothing";
  }
}

TEST_F(UserContent, StoredValuesReadBackAsTheirSets) {
  store::I64MapValue usage;
  (*usage.mutable_entries())["👍"] = 4'294'967'297;  // 2^32 + 1
  (*usage.mutable_entries())["🔥"] = -1;
  app_client_store::set_value(kEmojiUsageKey, usage);

  store::MyReactionsList reactions;
  // Four entries go in and two of them are equal, so three come out. The negative id is kept as it
  // is.
  for (const auto& [chat, msg, emoji] : std::vector<std::tuple<std::string, int, std::string>>{
           {"g1:c1", 7, "👍"}, {"g1:c1", 7, "👍"}, {"g1:c1", 7, "🔥"}, {"app-dm:x", -3, "👍"}}) {
    auto* entry = reactions.add_entries();
    entry->set_chat_id(chat);
    entry->set_msg_id(msg);
    entry->set_emoji(emoji);
  }
  app_client_store::set_value(kMyReactionsKey, reactions);

  store::Int64ListMapValue pins;
  for (std::int64_t id : {5, 5, 9}) (*pins.mutable_entries())["g1:c1"].add_values(id);
  (*pins.mutable_entries())["g1:c2"];  // an empty list
  app_client_store::set_value(kPinnedByChannelKey, pins);

  reread();
  EXPECT_EQ(EMOJI_USAGE.peek().at("👍"), 1u) << "the low 32 bits";
  EXPECT_EQ(EMOJI_USAGE.peek().at("🔥"), 4'294'967'295u);
  EXPECT_EQ(MY_REACTIONS.peek(), (MyReactions{{"app-dm:x", -3, "👍"}, {"g1:c1", 7, "👍"}, {"g1:c1", 7, "🔥"}}))
      << "equal entries collapse";
  EXPECT_EQ(PINNED_BY_CHANNEL.peek().at("g1:c1"), (std::set<std::int64_t>{5, 9}))
      << "a repeated id is one pin";
  EXPECT_TRUE(PINNED_BY_CHANNEL.peek().at("g1:c2").empty()) << "kept until a setter touches it";

  // The count stored as -1 was loaded as 4,294,967,295. The save writes that positive number,
  // which fits in 64 bits, and the reload gives the same count again.
  save_emoji_usage();
  save_my_reactions();
  reread();
  EXPECT_EQ(EMOJI_USAGE.peek().at("🔥"), 4'294'967'295u);
  EXPECT_EQ(MY_REACTIONS.peek().size(), 3u);
}

TEST_F(UserContent, PinOverridesKeepEveryChannelNonEmptyAndAlwaysSave) {
  set_pin_override("g1:c1", 7, true);
  set_pin_override("g1:c1", 8, true);
  EXPECT_TRUE(is_message_pinned("g1:c1", 7));
  EXPECT_FALSE(is_message_pinned("g1:c2", 7));

  // The first unpin leaves the set {8}; the second empties it, and the channel's entry goes with
  // it.
  set_pin_override("g1:c1", 7, false);
  set_pin_override("g1:c1", 8, false);
  EXPECT_FALSE(PINNED_BY_CHANNEL.peek().contains("g1:c1")) << "the last unpin drops the channel";
  EXPECT_FALSE(is_message_pinned("g1:c1", 7));
  EXPECT_FALSE(is_message_pinned("g1:c1", 8));
  EXPECT_TRUE(stored_pins().entries().empty());

  set_pinned_for_channel("g2:c1", {3, 4});
  // Takes the record away while the signal keeps its map. The unpin below changes nothing in that
  // map, so a record found afterwards comes from the save that runs in every case.
  app_client_store::remove_value(kPinnedByChannelKey);
  set_pin_override("g9:c9", 1, false);
  EXPECT_EQ(PINNED_BY_CHANNEL.peek().size(), 1u) << "no entry is made for an unpin";
  ASSERT_EQ(stored_pins().entries().size(), 1u) << "the unchanged map is still stored";
  EXPECT_EQ(stored_pins().entries().at("g2:c1").values_size(), 2);

  set_pinned_for_channel("g2:c1", {});
  EXPECT_TRUE(PINNED_BY_CHANNEL.peek().empty()) << "an empty set removes the channel";
  // Loading again shows that the removal reached the store and not only the signal.
  reread();
  EXPECT_TRUE(PINNED_BY_CHANNEL.peek().empty());
}

TEST_F(UserContent, TheSetterOfAStoredEmptyListDropsIt) {
  store::Int64ListMapValue pins;
  (*pins.mutable_entries())["g1:c2"];
  app_client_store::set_value(kPinnedByChannelKey, pins);
  reread();
  // Message 4 was never pinned, so nothing is erased; the channel is dropped because its set is
  // empty.
  set_pin_override("g1:c2", 4, false);
  EXPECT_FALSE(PINNED_BY_CHANNEL.peek().contains("g1:c2"));
}

}  // namespace
}  // namespace tavik::user_content
