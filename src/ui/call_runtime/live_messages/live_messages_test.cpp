/*
 * Checks that a LiveList gives back every message appended to it, whether it came as a LiveText or
 * as a whole wire::ChatMessage, and that a full list replaces its oldest entry without mixing the
 * fields of the two. The tests build the wanted message apart from the list, through expected_of
 * for delivered ones, and compare by expect_same.
 */
#include "src/ui/call_runtime/live_messages/live_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::call_runtime {
namespace {

// The message the list must give back for a delivered one.
wire::ChatMessage expected_of(const LiveText& m) {
  wire::ChatMessage e;
  e.set_text(std::string(m.text));
  e.set_sender_id(std::string(m.sender_id));
  e.set_sender_name(std::string(m.sender_name));
  // Set only when there is a nonce, even an empty one: the list must keep "no nonce" and "empty
  // nonce" apart.
  if (m.client_nonce) e.set_client_nonce(std::string(*m.client_nonce));
  e.set_is_delivered(true);
  e.set_sent_at_ts(m.sent_at_ts);
  e.set_server_message_id(m.server_message_id);
  return e;
}

// The result views the caller's strings, which must outlive it.
LiveText live(std::string_view text, std::string_view sender_id = "", std::string_view sender_name = "",
              std::int64_t id = 0, std::int64_t sent_at = 0,
              std::optional<std::string_view> nonce = std::nullopt) {
  return {.text = text,
          .sender_id = sender_id,
          .sender_name = sender_name,
          .server_message_id = id,
          .sent_at_ts = sent_at,
          .client_nonce = nonce};
}

void expect_same(const wire::ChatMessage& got, const wire::ChatMessage& want) {
  // The serialized bytes cover all fields at once, so a leftover in a field no test names fails
  // too.
  EXPECT_EQ(got.SerializeAsString(), want.SerializeAsString()) << got.ShortDebugString();
  EXPECT_EQ(got.has_client_nonce(), want.has_client_nonce()) << got.ShortDebugString();
}

TEST(LiveList, ADeliveredMessageReadsBackWithEveryFieldAndItsNonceOnlyWhenItHadOne) {
  // Declared before the table, because a case views it.
  const std::string long_text(5'000, 'x');
  const struct {
    const char* name;
    LiveText message;
  } cases[] = {
      {"plain", live("hi", "acc1", "ann", 7, 9)},
      {"with a nonce", live("hi", "acc1", "ann", 7, 9, "n-1")},
      {"an empty nonce is still a nonce", live("hi", "acc1", "", 7, 9, "")},
      {"every text empty", live("", "", "", -1, -5)},
      {"a long text", live(long_text, "acc2", "bo", 1, 2, "n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveList list;
    list.append(c.message);
    ASSERT_EQ(list.size(), 1u);
    expect_same(list[0], expected_of(c.message));
  }
}

// A full list reuses its oldest record's buffer: a short message after a long
// one, or one without a nonce after one with, must read back as itself.
TEST(LiveList, AFullListKeepsTheNewest300AndEachReadsBackAsItself) {
  // Filled completely before the first message is built: messages view these strings, and growing
  // the vector would move them.
  std::vector<std::string> texts;
  // Lengths jump about, so a record taken over 300 messages later gets another length and letter:
  // message 2 is 74 times 'c', message 302 is 14 times 'q'.
  for (int i = 0; i < 700; ++i)
    texts.push_back(std::string(static_cast<std::size_t>(i * 37 % 90), 'a' + i % 26));
  const auto message = [&](int i) {
    return live(texts[static_cast<std::size_t>(i)], i % 2 ? "tavikaccountid12345" : "s",
                i % 3 ? "" : "a name", i, 1000 + i,
                i % 4 ? std::nullopt : std::optional<std::string_view>("a nonce"));
  };
  LiveList list;
  for (int i = 0; i < 700; ++i) list.append(message(i));
  ASSERT_EQ(list.size(), kLiveMessagesPerChat);
  for (std::size_t k = 0; k < list.size(); ++k) {
    SCOPED_TRACE(k);
    // Of 700 messages the last 300 stay, so index 0 holds message 400 and index 299 holds 699.
    expect_same(list[k], expected_of(message(400 + static_cast<int>(k))));
  }
  EXPECT_EQ(list.front().server_message_id(), 400);
  EXPECT_EQ(list.back().server_message_id(), 699);
}

// Any other message is kept whole, and a delivered one that takes its record
// later carries none of its fields.
TEST(LiveList, AnyOtherMessageIsKeptWholeUntilItsRecordIsTaken) {
  wire::ChatMessage other;
  other.set_text("edited");
  other.set_reply_to("m-1");
  other.set_censored(true);
  other.add_reactions()->set_emoji("+1");
  other.set_delivered_at_ts(5);

  LiveList list;
  list.append(other);
  // Starts at 1 because `other` is already in: 299 fillers make the list exactly full with `other`
  // still at the front.
  for (std::size_t i = 1; i < kLiveMessagesPerChat; ++i) list.append(live("filler"));
  expect_same(list.front(), other);

  const LiveText next = live("after", "acc", "", 3);
  // One more than fits, so this takes the record of `other`; its reply, reactions and censor mark
  // must be gone.
  list.append(next);
  expect_same(list.back(), expected_of(next));
}

}  // namespace
}  // namespace tavik::call_runtime
