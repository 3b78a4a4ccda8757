/*
 * Checks which messages become items, what text each item shows, and that the shown text survives
 * moves of the items. Lists are built oldest first and the results read newest first, so the
 * indexes of the two run in opposite directions. Items borrow from the messages, so each list is a
 * named variable that outlives its items.
 */
#include "src/ui/chat_local/incoming_message_items.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tavik::chat_local {
namespace {

wire::ChatMessage incoming(std::uint32_t id, const std::string& text, std::int64_t sent_at) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(text);
  m.set_sent_at_ts(sent_at);
  return m;
}

std::vector<std::uint32_t> ids(const std::vector<IncomingMessageItem>& items) {
  std::vector<std::uint32_t> out;
  for (const auto& item : items) out.push_back(item.local_id);
  return out;
}

TEST(IncomingMessageItems, SelectsIncomingMessagesNewestFirst) {
  std::vector<wire::ChatMessage> list = {
      incoming(1, "old", 100),
      incoming(2, "  ", 300),
      incoming(3, "[chat-audit] Ann pinned a message", 300),
      incoming(4, "unknown time", 0),
      incoming(5, "new", 300),
      incoming(6, "mine", 300),
      incoming(7, "far future", std::numeric_limits<std::int64_t>::max()),
  };
  // Index 5 is message 6: an own message is left out even when all are asked for.
  list[5].set_is_outgoing(true);
  // Cut-off 200 s: "old" is not newer; a send time of 0 always passes.
  EXPECT_EQ(ids(incoming_message_items(list, 200'000, false)), (std::vector<std::uint32_t>{7, 5, 4}));
  // 300 s is 300'000 ms, equal to the cut-off, and only later times pass, so message 5 goes.
  // Message 7's time would overflow in milliseconds; it is held at the maximum and still passes.
  EXPECT_EQ(ids(incoming_message_items(list, 300'000, false)), (std::vector<std::uint32_t>{7, 4}));
  EXPECT_EQ(ids(incoming_message_items(list, 200'000, true)), (std::vector<std::uint32_t>{7, 5, 4, 1}));
}

TEST(IncomingMessageItems, DisplayTextAndCarriedFields) {
  std::vector<wire::ChatMessage> list = {
      incoming(1, " [file:https://x/a|image/png|a.png|1] look ", 10),
      incoming(2, " You gifted Bob Robot Pianist Brainrot ", 10),
      incoming(3, "[voice:https://x/v.m4a]", 10),
      incoming(4, "  [voice:https://x/v.m4a]  ", 10),
      incoming(5, "plain\n[fwd:self|3]", 10),
  };
  // Messages 3 and 4 have the same voice marker; the censored one keeps it and its spaces, the
  // other gets a label.
  list[3].set_censored(true);
  list[4].set_server_message_id(99);
  list[4].set_sender_id("tavikaccountid7");
  list[4].add_reactions()->set_emoji("👍");
  const auto items = incoming_message_items(list, 0, true);
  ASSERT_EQ(items.size(), 5u);
  // items[0] is message 5 and items[4] is message 1.
  EXPECT_EQ(items[0].display_text, "plain");
  EXPECT_EQ(items[0].server_message_id, 99);
  EXPECT_EQ(items[0].sender_id, "tavikaccountid7");
  ASSERT_EQ(items[0].reactions->size(), 1u);
  EXPECT_EQ(items[0].reactions->Get(0).emoji(), "👍");
  EXPECT_TRUE(items[0].has_send_time);
  EXPECT_EQ(items[0].send_time, 10);
  EXPECT_EQ(items[1].display_text, "  [voice:https://x/v.m4a]  ");  // censored: as it is
  EXPECT_TRUE(items[1].censored);
  EXPECT_EQ(items[2].display_text, "🎤 Voice message");
  EXPECT_EQ(items[3].display_text, "You gifted Bob Robot Pianist Brainrot");
  EXPECT_EQ(items[4].display_text, "[file:https://x/a|image/png|a.png|1] look");
  EXPECT_FALSE(items[4].server_message_id);
  EXPECT_FALSE(items[4].sender_id);
}

TEST(IncomingMessageItems, AMentionOfTheUserShowsAsItsTrimmedText) {
  const std::vector<wire::ChatMessage> list = {incoming(1, " hey @ann \n[fwd:self|3] ", 10),
                                               incoming(2, "hey @bob\n[fwd:self|3]", 10)};
  // Trimming reaches only the ends: message 1 keeps the space before its line break and the
  // [fwd:...] line, which message 2, not matched here, loses to its label.
  const auto mentions_ann = [](std::string_view text) { return text.find("@ann") != std::string_view::npos; };
  const auto items = incoming_message_items(list, 0, true, mentions_ann);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].display_text, "hey @bob");
  EXPECT_EQ(items[1].display_text, "hey @ann \n[fwd:self|3]");
}

TEST(IncomingMessageItems, MadeLabelsOutliveMovesOfTheItems) {
  // "📷 Photo" fits inside a string object, so a view of one that moved would dangle.
  std::vector<wire::ChatMessage> list;
  // Odd messages get a label of the item's own and even ones a view of the list's text, so both
  // kinds are moved.
  for (std::uint32_t i = 1; i <= 40; ++i) list.push_back(incoming(i, i % 2 ? "📷 x.jpg" : "words", 10));
  std::vector<IncomingMessageItem> items;
  // Each round reserves 40 more places, so the second and third move the items made before them.
  for (int round = 0; round < 3; ++round) append_incoming_message_items(list, 0, true, {}, items);
  std::vector<IncomingMessageItem> moved = std::move(items);
  moved.shrink_to_fit();
  ASSERT_EQ(moved.size(), 120u);
  for (const IncomingMessageItem& item : moved) {
    EXPECT_EQ(item.display_text, item.local_id % 2 ? "📷 Photo" : "words") << item.local_id;
  }
}

}  // namespace
}  // namespace tavik::chat_local
