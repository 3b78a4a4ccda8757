/*
 * Drives the pin edits one after another and checks both the map and whether its key became a
 * pending write. The final part resets the signals, so that the map has to come back through the
 * load function.
 */
#include "src/ui/app/pinned_messages/pinned_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "client_store/pending_writes.h"
#include "client_store/testing/fresh_account.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::pinned_messages {
namespace {

using Ids = std::set<std::int64_t>;

class PinnedMessages : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Whether the key was written since the last call.
  static bool written() {
    // Looks before it takes: taking the pending writes is what limits the next call to later ones.
    bool dirty = app_client_store::pending_writes().contains(kPinnedByChannelKey);
    app_client_store::take_pending_writes();
    return dirty;
  }
};

TEST_F(PinnedMessages, OneMessageAtATimeWritesOnlyWhatChangesTheSets) {
  // One edit with the whole map expected after it. The steps share one account, so each `after`
  // builds on the steps before it and their order matters.
  struct Step {
    const char* chat;
    std::int64_t id;
    bool pin;
    PinnedByChannel after;
    bool writes;
  };
  const Step steps[] = {
      {"g:a", 7, true, {{"g:a", Ids{7}}}, true},
      {"g:a", 7, true, {{"g:a", Ids{7}}}, false},  // already pinned
      {"g:a", 9, true, {{"g:a", Ids{7, 9}}}, true},
      {"g:b", 4, false, {{"g:a", Ids{7, 9}}}, false},  // nothing to unpin: no empty set is kept
      {"g:a", 8, false, {{"g:a", Ids{7, 9}}}, false},
      {"g:b", 4, true, {{"g:a", Ids{7, 9}}, {"g:b", Ids{4}}}, true},
      {"g:b", 4, false, {{"g:a", Ids{7, 9}}}, true},  // the emptied chat is dropped
  };
  for (const auto& step : steps) {
    set_message_pinned(step.chat, step.id, step.pin);
    EXPECT_EQ(PINNED_BY_CHANNEL.peek(), step.after) << step.chat << " " << step.id << " " << step.pin;
    EXPECT_EQ(written(), step.writes) << step.chat << " " << step.id << " " << step.pin;
  }
  // The table leaves g:a with {7, 9}, so this replacement changes nothing, while the empty set
  // below removes the chat.
  set_pinned_for_channel("g:a", Ids{7, 9});
  EXPECT_FALSE(written()) << "the same set";
  set_pinned_for_channel("g:a", Ids{});
  EXPECT_TRUE(written());
  set_pinned_for_channel("g:c", Ids{1, 2});
  EXPECT_TRUE(written());

  // Drops the value in memory; g:c is the one chat left to read back.
  veltra::reset_all_global_signals();
  EXPECT_EQ(PINNED_BY_CHANNEL.peek(), (PinnedByChannel{{"g:c", Ids{1, 2}}})) << "read back from the store";
}

}  // namespace
}  // namespace tavik::pinned_messages
